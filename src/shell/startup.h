// The start-up sequence of the splash window frmSplash: its load handler
// runs every step in a fixed order, each step reporting its own run-time
// errors and start-up going on with the next. The windows it drives (the
// splash window and the frame) are reached through StartupHost, so the
// sequence runs in tests against a recording fake.
#pragma once

#include <cstdint>
#include <string>

#include "readers/tc2000v4_component.h"  // TC2000v4Available, TC2000Version, TC2000Revision

namespace hv {

// Process-wide values the start-up creates.
const std::string& DoubleNewLine();   // CR LF CR LF

inline constexpr const char* kProductTitle = "Halvane 1.99";
inline constexpr const char* kProductName2 = "Kestrova Selbrook";
inline constexpr const char* kFirstRunQuestion =
    "This appears to be a new install of Halvane.  Would you like to reset all values to factory defaults?  "
    "(Don't do this unless you want to delete all your previous settings and start over...)";

// MainProperties/"CheckForUpdates" (stored "True" or "False", default
// true): whether start-up checks for a newer version.
bool checkForUpdatesSetting();

// Labels of the splash window.
enum class SplashLabel { ProductName, ProductName2, Warning, TC2000, QCollector };

class StartupHost {
 public:
  virtual ~StartupHost() = default;
  virtual void installExceptionHandler() = 0;
  // The splash window's mouse pointer: the hourglass while busy.
  virtual void setSplashBusy(bool busy) = 0;
  virtual void setScreenPointerDefault() = 0;
  virtual void setSplashLabel(SplashLabel label, const std::string& text) = 0;
  // Repaints the splash window's status line at once.
  virtual void repaintSplashStatus() = 0;
  virtual void hideSplashPicturePanel() = 0;
  // Loads the picture file into imgImage1; raises error 481 when the file
  // is no picture.
  virtual void loadSplashPicture(const std::string& path) = 0;
  // Shows the frame Main, which runs its load handler. False when the
  // program has ended there (another instance is running).
  virtual bool showMain() = 0;
  virtual void showSplash() = 0;
  virtual void hideSplash() = 0;
  virtual void setMainCaption(const std::string& caption) = 0;
  // One pass of the event loop.
  virtual void yieldOnce() = 0;
  // Shows the tip of the day modally, owned by the frame.
  virtual void showTipOfDay() = 0;
  // Unloads the splash window (which unloads every window): the program ends.
  virtual void unloadSplash() = 0;
};

class StartupSequence {
 public:
  explicit StartupSequence(StartupHost& host) : host_(host) {}

  // The splash window's load handler: the whole sequence. Returns false
  // when the program ended during it (a second instance, or a failure of
  // the load handler itself, after which the splash window was unloaded).
  bool Form_Load();

  // The steps, each reporting its own run-time errors.
  void privCheckForUpdates();
  void privAssignLabels();
  void privCheckRealTime();
  void privCheckTc2000v4();
  void privCheckQCollector();
  void privCheckInitFile();
  void privStartProgram();

 private:
  StartupHost& host_;
};

}  // namespace hv
