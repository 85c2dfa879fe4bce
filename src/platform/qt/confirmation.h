// Confirmation: the notice "Your selection has been successfully saved as
// the Default Setting." shown after settings were saved as defaults. It
// closes on its OK button, on any key, or by itself after two seconds,
// whichever comes first. Object names: "Confirmation", "Panel1", "Label1",
// "BtnOK", "Timer1".
#pragma once

#include <QDialog>

class QTimer;

namespace hv {

class ConfirmationDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ConfirmationDialog(QWidget* owner = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QTimer* timer_;
};

// Shows the notice modally: returns once it has closed.
void showConfirmation(QWidget* owner);
// Shows the notice without blocking and returns at once; it deletes itself
// when it closes.
ConfirmationDialog* showConfirmationModeless(QWidget* owner);

}  // namespace hv
