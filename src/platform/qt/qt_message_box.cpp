/*
 * Translates a message request into a QMessageBox, runs it modally and translates the pressed
 * button back into a result. Icon, buttons and default button are settled before the box is built.
 */
#include "platform/qt/qt_message_box.h"

#include <QMessageBox>

namespace hv {

MsgResult showQtMessageBox(const MessageRequest& request) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (request.icon) {
    case MsgIcon::None: icon = QMessageBox::NoIcon; break;
    case MsgIcon::Information: icon = QMessageBox::Information; break;
    case MsgIcon::Warning: icon = QMessageBox::Warning; break;
    case MsgIcon::Critical: icon = QMessageBox::Critical; break;
    case MsgIcon::Question: icon = QMessageBox::Question; break;
  }
  // These starting values serve the Ok request as they stand, and OkCancel keeps Ok as its default
  // button.
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
  switch (request.buttons) {
    case MsgButtons::Ok: break;
    case MsgButtons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    // Pressing Enter at once answers No here, but Yes in a YesNoCancel box.
    case MsgButtons::YesNo:
      buttons = QMessageBox::Yes | QMessageBox::No;
      defaultButton = QMessageBox::No;
      break;
    case MsgButtons::YesNoCancel:
      buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      defaultButton = QMessageBox::Yes;
      break;
    case MsgButtons::RetryCancel:
      buttons = QMessageBox::Retry | QMessageBox::Cancel;
      defaultButton = QMessageBox::Retry;
      break;
  }
  const QString title = request.title.empty() ? QStringLiteral("Halvane") : QString::fromStdString(request.title);
  QMessageBox box(icon, title, QString::fromStdString(request.text), buttons);
  // The default has to be one of the box's own buttons, so a new button set needs a fitting
  // defaultButton in its case.
  box.setDefaultButton(defaultButton);
  switch (box.exec()) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Retry: return MsgResult::Retry;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Ok: return MsgResult::Ok;
    default:
      // Closed by its frame: the escape button's answer.
      return request.buttons == MsgButtons::Ok ? MsgResult::Ok
             : request.buttons == MsgButtons::YesNo ? MsgResult::No
                                                    : MsgResult::Cancel;
  }
}

}  // namespace hv
