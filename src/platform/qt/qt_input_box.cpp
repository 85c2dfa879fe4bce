/*
 * Asks for a line of text in a modal dialog prefilled with the request's default.
 */
#include "platform/qt/qt_input_box.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>

namespace hv {

namespace {
// The prompt wraps in a box of an ordinary input box's width.
constexpr int kPromptWidthPixels = 280;
}  // namespace

// An accepted empty field gives an empty string, distinct from the nullopt of a dismissed box.
std::optional<std::string> showQtInputBox(const InputBoxRequest& request) {
  QInputDialog box(QApplication::activeWindow());
  box.setObjectName("InputBox");
  box.setWindowTitle(request.title.empty() ? QStringLiteral("Halvane") : QString::fromStdString(request.title));
  box.setLabelText(QString::fromStdString(request.prompt).replace("\r\n", "\n"));
  // The prompt label is looked up among the dialog's children; finding none just leaves the prompt
  // unwrapped.
  if (auto* prompt = box.findChild<QLabel*>()) {
    prompt->setWordWrap(true);
    prompt->setMinimumWidth(kPromptWidthPixels);
  }
  box.setTextValue(QString::fromStdString(request.defaultText));
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return box.textValue().toStdString();
}

}  // namespace hv
