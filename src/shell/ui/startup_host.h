// The start-up's windows in Qt: the splash window and the frame.
#pragma once

#include <QElapsedTimer>

#include "shell/startup.h"

namespace hv {

class MainWindow;
class SplashWindow;

class QtStartupHost : public StartupHost {
 public:
  QtStartupHost(SplashWindow& splash, MainWindow& frame) : splash_(splash), frame_(frame) {}

  void installExceptionHandler() override;
  void setSplashBusy(bool busy) override;
  void setScreenPointerDefault() override;
  void setSplashLabel(SplashLabel label, const std::string& text) override;
  void repaintSplashStatus() override;
  void hideSplashPicturePanel() override;
  void loadSplashPicture(const std::string& path) override;
  bool showMain() override;
  void showSplash() override;
  void hideSplash() override;
  void setMainCaption(const std::string& caption) override;
  void yieldOnce() override;
  void showTipOfDay() override;
  void unloadSplash() override;

  // The splash window stays up at least this long, so that it is seen
  // even when the start-up is quick.
  void setMinimumSplashMs(int ms) { minimumSplashMs_ = ms; }

 private:
  int minimumSplashMs_ = 1500;
  SplashWindow& splash_;
  MainWindow& frame_;
  QElapsedTimer shownAt_;
};

}  // namespace hv
