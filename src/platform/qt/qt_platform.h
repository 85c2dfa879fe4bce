// Installs the Qt implementations of the platform services for the program:
// the settings store, the program folder (created and seeded), the yield,
// the error reporter (the shell installs its error window), message boxes, the picture
// decoder of LoadPicture, the desktop's system colours, and the fonts
// "Tahoma" and "MS Sans Serif" from the fonts-wine package when present.
// Numbers are written and read in the C locale from here on.
#pragma once

class QApplication;

namespace hv {

void installQtPlatform(QApplication& app);

// Registers the free "Tahoma" and "MS Sans Serif" fonts of fonts-wine (kept
// outside fontconfig) with Qt; returns how many font files were added.
int registerWineFonts();

}  // namespace hv
