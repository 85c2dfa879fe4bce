#include "platform/qt/qt_error_reporter.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdlib>

#include "shell/ui/z_error.h"

namespace hv {

QtErrorReporter::~QtErrorReporter() {
  // After the application is gone a widget can no longer be deleted; the
  // process is ending then anyway.
  if (QCoreApplication::instance() && dialog_) delete dialog_.data();
}

void QtErrorReporter::showErrorDialog(const std::string& title, const std::string& text) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "Main") w->setCursor(Qt::ArrowCursor);
  if (!dialog_) dialog_ = new ZError;
  dialog_->setReport(QString::fromStdString(title), QString::fromStdString(text));
  // The screen-wide pointer is the arrow while the dialog is up, and what it
  // was (an hourglass, say) afterwards.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  dialog_->exec();
  QApplication::restoreOverrideCursor();
}

void QtErrorReporter::showMessage(const std::string& title, const std::string& text) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok);
  box.exec();
}

void QtErrorReporter::endProgram() { std::_Exit(EXIT_FAILURE); }

}  // namespace hv
