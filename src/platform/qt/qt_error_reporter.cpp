#include "platform/qt/qt_error_reporter.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdlib>

namespace hv {

namespace {

ErrorDialogRunner& errorDialog() {
  static ErrorDialogRunner run;
  return run;
}

void showInMessageBox(const QString& title, const QString& text) {
  QString shown = text;
  shown.replace("\r\n", "\n");
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), title + "\n\n" + shown,
                  QMessageBox::Ok);
  box.exec();
}

}  // namespace

ErrorDialogRunner installErrorDialog(ErrorDialogRunner run) {
  ErrorDialogRunner old = std::move(errorDialog());
  errorDialog() = std::move(run);
  return old;
}

void QtErrorReporter::showErrorDialog(const std::string& title, const std::string& text) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "Main") w->setCursor(Qt::ArrowCursor);
  // The screen-wide pointer is the arrow while the dialog is up, and what it
  // was (an hourglass, say) afterwards.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  // A copy: the window may install another runner while it is open.
  const ErrorDialogRunner run = errorDialog();
  const QString t = QString::fromStdString(title), x = QString::fromStdString(text);
  if (run)
    run(t, x);
  else
    showInMessageBox(t, x);
  QApplication::restoreOverrideCursor();
}

void QtErrorReporter::showMessage(const std::string& title, const std::string& text) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok);
  box.exec();
}

void QtErrorReporter::endProgram() { std::_Exit(EXIT_FAILURE); }

}  // namespace hv
