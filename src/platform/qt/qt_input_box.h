// Input boxes of core code shown as a QInputDialog over the active window
// (object name "InputBox").
#pragma once

#include "platform/input_box.h"

namespace hv {

std::optional<std::string> showQtInputBox(const InputBoxRequest& request);

}  // namespace hv
