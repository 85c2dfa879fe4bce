// Installs the Qt implementations of the platform services (settings store,
// program folder, yield, error reporter, message boxes) for the program.
#pragma once

class QApplication;

namespace hv {

void installQtPlatform(QApplication& app);

}  // namespace hv
