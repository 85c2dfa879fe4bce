/*
 * Carries out the start-up's window steps on the splash window and the frame, both held by
 * reference, so they must outlive this object. Most calls pass straight through; the splash timing
 * is the exception, where showSplash starts a clock and hideSplash waits until the minimum time
 * has passed.
 */
#include "shell/ui/startup_host.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>

#include "shell/ui/main_window.h"
#include "shell/ui/splash_window.h"
#include "shell/ui/tip_window.h"

namespace hv {

void QtStartupHost::installExceptionHandler() {}

void QtStartupHost::setSplashBusy(bool busy) {
  if (busy) splash_.setCursor(Qt::WaitCursor);
  else splash_.unsetCursor();
}

// Override cursors form a stack, and one restore removes only the top entry, so the loop runs
// until none is left.
void QtStartupHost::setScreenPointerDefault() {
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void QtStartupHost::setSplashLabel(SplashLabel label, const std::string& text) {
  QLabel* l = nullptr;
  switch (label) {
    case SplashLabel::ProductName: l = splash_.lblProductName; break;
    case SplashLabel::ProductName2: l = splash_.lblProductName2; break;
    case SplashLabel::Warning: l = splash_.lblWarning; break;
    case SplashLabel::TC2000: l = splash_.lblTC2000; break;
    case SplashLabel::QCollector: l = splash_.lblQCollector; break;
  }
  if (l) l->setText(QString::fromStdString(text));
}

// Paints at once; setText alone only schedules a repaint, which would wait for the event loop.
void QtStartupHost::repaintSplashStatus() { splash_.lblWarning->repaint(); }
void QtStartupHost::hideSplashPicturePanel() { splash_.picPicture1->hide(); }
void QtStartupHost::loadSplashPicture(const std::string& path) { splash_.loadPicture(QString::fromStdString(path)); }
bool QtStartupHost::showMain() { return frame_.MDIForm_Load(); }

void QtStartupHost::showSplash() {
  splash_.show();
  splash_.raise();
  shownAt_.start();
}

void QtStartupHost::hideSplash() {
  // With the minimum of 1500 ms and 400 ms elapsed, 1100 ms are left. If showSplash never ran, the
  // clock is invalid and there is no wait.
  const qint64 left = shownAt_.isValid() ? minimumSplashMs_ - shownAt_.elapsed() : 0;
  if (left > 0) {
    // A local event loop instead of a sleep keeps the windows painting and responding during the
    // wait.
    QEventLoop wait;
    QTimer::singleShot(static_cast<int>(left), &wait, &QEventLoop::quit);
    wait.exec();
  }
  splash_.hide();
}
void QtStartupHost::setMainCaption(const std::string& caption) { frame_.setWindowTitle(QString::fromStdString(caption)); }
void QtStartupHost::yieldOnce() { QApplication::processEvents(); }
void QtStartupHost::showTipOfDay() { hv::showTipOfDay(&frame_); }
// Qt sends the close event to a hidden window too, so SplashWindow::closeEvent runs even after
// hideSplash.
void QtStartupHost::unloadSplash() { splash_.close(); }

}  // namespace hv
