// Message boxes from core code ("Load Error", "Date Error", questions). The
// program installs a handler that shows a QMessageBox; tests install one
// that records and answers from a script. Without a handler the call is
// recorded nowhere and answers the default button (No for a Yes/No
// question, so nothing is deleted or overwritten unasked).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace hv {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgResult { Ok, Cancel, Yes, No, Retry };

struct MessageRequest {
  std::string title;
  std::string text;
  MsgButtons buttons = MsgButtons::Ok;
  MsgIcon icon = MsgIcon::None;
};

// An empty title stands for the program's own title (a message box without a
// title of its own).
MsgResult showMessageBox(const std::string& title, const std::string& text,
                         MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None);

// The "Read Error" message for a folder that cannot be read (the listers and
// the settings helpers show it).
void ReportPathReadError(std::string_view path);

using MessageHandler = std::function<MsgResult(const MessageRequest&)>;
MessageHandler installMessageHandler(MessageHandler h);

}  // namespace hv
