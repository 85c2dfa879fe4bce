#include "platform/qt/qt_yield.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "base/parallel_parts.h"

namespace hv {

void qtYieldToEvents() {
  static QElapsedTimer sinceLast;
  if (sinceLast.isValid() && sinceLast.elapsed() < 15) return;
  finishPartsBeside();
  QCoreApplication::processEvents();
  sinceLast.start();
}

}  // namespace hv
