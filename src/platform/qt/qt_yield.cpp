#include "platform/qt/qt_yield.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace hv {

void qtYieldToEvents() {
  static QElapsedTimer sinceLast;
  if (sinceLast.isValid() && sinceLast.elapsed() < 15) return;
  QCoreApplication::processEvents();
  sinceLast.start();
}

}  // namespace hv
