#include "platform/qt/qt_platform.h"

#include <QApplication>

namespace hv {

void installQtPlatform(QApplication&) {}

}  // namespace hv
