// The small windows other windows open: the Fibonacci prompt EnterPoints,
// the one-line InputForm and the closing window frmExit. The self-closing
// notice Confirmation stands lower (platform/qt/confirmation.h), where the
// chart and the property dialogs reach it too.
#pragma once

#include <QDialog>
#include <QString>

#include "platform/qt/confirmation.h"

class QLabel;
class QLineEdit;
class QTextEdit;

namespace hv {

// EnterPoints: shown without blocking the chart windows while the user
// clicks the two points of a Fibonacci set. The chart writes the pointer's
// position into point1 and point2 and closes it after the second point.
class EnterPointsWindow : public QDialog {
  Q_OBJECT
 public:
  explicit EnterPointsWindow(QWidget* owner);
  void setPoint1Text(const QString& t);
  void setPoint2Text(const QString& t);
  void cmdAbort_Click();

 private:
  QLabel* point1_;
  QLabel* point2_;
};
// Shows EnterPoints owned by the frame (one at a time); the open one, or
// nullptr.
EnterPointsWindow* showEnterPoints(QWidget* owner);
EnterPointsWindow* enterPointsWindow();

// InputForm: asks for a file type; the result goes to InputFormResult (the
// text as typed, or "Cancel").
class InputFormDialog : public QDialog {
  Q_OBJECT
 public:
  explicit InputFormDialog(QWidget* owner = nullptr);
  void CmdEnter_Click();

 private:
  QLineEdit* input_;
};
// Shows InputForm modally and returns InputFormResult.
std::string showInputForm(QWidget* owner);

// frmExit: the closing window with HVExit.rtf from the program folder.
class ExitWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ExitWindow(QWidget* owner = nullptr);
};

}  // namespace hv
