#include "platform/qt/qt_yield.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#if defined(__linux__)
#include <time.h>
#endif

#include "base/parallel_parts.h"

namespace hv {

namespace {

// Milliseconds from some fixed point. A drawing yields tens of thousands of
// times a redraw, and the precise clock costs a system call's time on some
// machines; the coarse one (a few milliseconds' resolution) is read from
// memory and is fine enough for a 15 ms gate.
int64_t nowMs() {
#if defined(__linux__) && defined(CLOCK_MONOTONIC_COARSE)
  timespec t;
  if (clock_gettime(CLOCK_MONOTONIC_COARSE, &t) == 0) return int64_t{t.tv_sec} * 1000 + t.tv_nsec / 1000000;
#endif
  static QElapsedTimer since;
  if (!since.isValid()) since.start();
  return since.elapsed();
}

}  // namespace

void qtYieldToEvents() {
  static int64_t last = -1;
  if (last >= 0 && nowMs() - last < 15) return;
  finishPartsBeside();
  QCoreApplication::processEvents();
  last = nowMs();
}

}  // namespace hv
