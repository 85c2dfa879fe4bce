#include "platform/message_box.h"

namespace hv {

namespace {
MessageHandler& slot() {
  static MessageHandler h;
  return h;
}
}  // namespace

MsgResult showMessageBox(const std::string& title, const std::string& text, MsgButtons buttons, MsgIcon icon) {
  if (slot()) return slot()(MessageRequest{title, text, buttons, icon});
  switch (buttons) {
    case MsgButtons::YesNo: return MsgResult::No;  // a Yes/No question defaults to No
    case MsgButtons::YesNoCancel: return MsgResult::Yes;
    case MsgButtons::RetryCancel: return MsgResult::Retry;
    default: return MsgResult::Ok;
  }
}

MessageHandler installMessageHandler(MessageHandler h) {
  MessageHandler old = std::move(slot());
  slot() = std::move(h);
  return old;
}

void ReportPathReadError(std::string_view path) {
  showMessageBox("Read Error", "Unable to access path : " + std::string(path) +
                                   ". If this drive is on a network, the error may be caused because the drive is "
                                   "shared as Read Only rather than Full Access.");
}

}  // namespace hv
