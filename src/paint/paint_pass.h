// One pass of the chart's painting: the yield rhythm that the pane painter,
// the value axis and the radar share, the check that the chart is still the
// one the pass started on, and the once-per-chart error report.
//
// Painters run on the user-interface thread and yield to the event loop every
// 26 drawing steps (the chart's DoEventsCounter), so other handlers run in
// the middle of a pass. After every yield the pass asks the window whether it
// still stands with the same data; when it does not, PaintInvalidated is
// thrown and the whole pass ends without touching the chart again (a reload
// during a yield can never make a loop read past its arrays). AbortRedraw, set
// by those handlers when the drawing has become stale, is answered by the
// caller: the documented places return at once and leave the pane pending.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/runtime_error.h"
#include "chart/chart_view.h"
#include "platform/error_reporting.h"

namespace hv {

// Thrown from a yield when the chart window is gone or its bars were
// replaced. Only the entry points of the painting catch it.
struct PaintInvalidated {};

class PaintPass {
 public:
  explicit PaintPass(ChartView& view) : view_(view), generation_(view.dataGeneration), doc_(view.doc) {}

  ChartView& view() { return view_; }
  ChartDocument& doc() { return *doc_; }

  // Yields to the event loop once. Throws PaintInvalidated when the window
  // is gone or its data changed meanwhile.
  void yieldOnce();
  // One counted drawing step (one bar, segment or mark): the counter grows
  // by 1; past 25 it is reset and the program yields. False when the pass
  // must return at once (AbortRedraw found set after the yield).
  bool step() {
    if (++view_.DoEventsCounter <= 25) return true;
    return yieldFromCounter();
  }
  // n counted steps at once, with the yields they bring (a drawing that
  // handles many bars together). False as for step, at the first yield that
  // finds AbortRedraw set; the remaining steps are then not counted.
  bool steps(int64_t n);
  // The same test without counting a step (the value axis's loops).
  bool testCounter() {
    if (view_.DoEventsCounter <= 25) return true;
    return yieldFromCounter();
  }
  bool aborted() const { return view_.AbortRedraw != 0; }

 private:
  bool yieldFromCounter();

  ChartView& view_;
  uint64_t generation_;
  ChartDocument* doc_;
};

// Reports a painting error for this chart under its trace name, once: later
// errors of the same trace in the same chart are dropped, so a pass that
// fails on every 10 ms tick shows one dialog, not one per tick.
void reportPaintErrorOnce(ChartView& view, std::string_view traceName, int32_t number);

// Runs body; a run-time error escaping it is reported once per chart and
// trace (see above) and the function answers false. PaintInvalidated passes
// through untouched.
template <typename F>
bool paintGuarded(ChartView& view, std::string_view traceName, F&& body) {
  try {
    body();
    return true;
  } catch (const PaintInvalidated&) {
    throw;
  } catch (...) {
    reportPaintErrorOnce(view, traceName, currentErrorNumber());
    return false;
  }
}

// Sets a font name on a surface, ignoring a name the device refuses: the
// drawing goes on in the font the surface has.
class Surface;
void setFontNameIgnoringFailure(Surface& surface, std::string_view name);

}  // namespace hv
