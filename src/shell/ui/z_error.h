// The error dialog z_Error: a modal window with the title line TitleMsg, the
// report text ErrMsg (read-only, scrolls vertically) and the button Btn
// ("&Continue"), which closes it. One instance serves every report; the
// error reporter fills and shows it.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace hv {

class ZError : public QDialog {
  Q_OBJECT

 public:
  explicit ZError(QWidget* parent = nullptr);

  void setReport(const QString& title, const QString& text);

 protected:
  // Loading the dialog: arrow pointer on itself and the frame, and a beep.
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* titleMsg_;
  QPlainTextEdit* errMsg_;
  QPushButton* btn_;
};

// Makes z_Error the window that shows the program's error reports; the
// window is created on the first report.
void installZErrorDialog();

}  // namespace hv
