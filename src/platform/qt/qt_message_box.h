// Message boxes of core code shown as QMessageBox.
#pragma once

#include "platform/message_box.h"

namespace hv {

// Shows the request modally and answers the button pressed. A request
// without a title of its own shows the application's title; a Yes/No
// question has No as its default button.
MsgResult showQtMessageBox(const MessageRequest& request);

}  // namespace hv
