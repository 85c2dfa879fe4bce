/*
 * Puts the Qt services behind the platform interfaces at start-up, once the QApplication exists.
 * Names come first, since the program folder's path is built from them; the settings store is
 * written out a last time as the application quits.
 */
#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <clocale>

#include "platform/error_reporter.h"
#include "platform/message_box.h"
#include "platform/qt/qt_error_reporter.h"
#include "platform/qt/qt_input_box.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_picture.h"
#include "platform/qt/qt_program_folder.h"
#include "platform/qt/qt_surface.h"
#include "platform/qt/qt_settings_store.h"
#include "platform/qt/qt_yield.h"
#include "platform/settings_store.h"
#include "platform/yield.h"

namespace hv {

int registerWineFonts() {
  static const char* const files[] = {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"};
  int added = 0;
  for (const char* name : files) {
    const QString path = QStringLiteral("/usr/share/wine/fonts/") + name;
    // addApplicationFont answers -1 for a file it cannot load, so a missing or unreadable font is
    // simply not counted.
    if (QFileInfo::exists(path) && QFontDatabase::addApplicationFont(path) >= 0) ++added;
  }
  return added;
}

void installQtPlatform(QApplication& app) {
  // QApplication sets the user's locale; numbers stay in the C locale.
  std::setlocale(LC_NUMERIC, "C");
  // Names set earlier by the caller stay and move the program folder, but not the settings file,
  // whose names QtSettingsStore fixes itself.
  if (QCoreApplication::organizationName().isEmpty()) QCoreApplication::setOrganizationName("Kestrova");
  if (QCoreApplication::applicationName().isEmpty()) QCoreApplication::setApplicationName("Halvane");

  installSettingsStore(std::make_unique<QtSettingsStore>());
  initProgramFolder();
  installGatedYield(qtYieldToEvents);
  installErrorReporter(std::make_unique<QtErrorReporter>());
  installMessageHandler(showQtMessageBox);
  installInputBoxHandler(showQtInputBox);
  registerWineFonts();
  installQtPictureLoader();
  // Copies the palette as it is now; later theme changes are not followed.
  applyDesktopSystemColours();

  QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { settings().sync(); });
}

}  // namespace hv
