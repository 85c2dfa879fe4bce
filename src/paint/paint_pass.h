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
//
// A pass for the printed page runs the same routines without yielding: its
// yields, steps and counter tests do nothing and it is never aborted (the
// chart cannot change under a page that never yields). It carries the
// paper's ink-and-unit policy (ink_policy.h), and its errors are reported
// once per routine within the pass, that is once per print.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/runtime_error.h"
#include "chart/chart_view.h"
#include "paint/ink_policy.h"
#include "platform/error_reporting.h"

namespace hv {

// Thrown from a yield when the chart window is gone or its bars were
// replaced. Only the entry points of the painting catch it.
struct PaintInvalidated {};

class PaintPass {
 public:
  // A pass of the screen: yields, screen ink.
  explicit PaintPass(ChartView& view) : view_(view), generation_(view.dataGeneration), doc_(view.doc) {}
  // A pass of the printed page: never yields, draws with ink.
  struct NoYield {};
  PaintPass(ChartView& view, NoYield, const InkPolicy& ink)
      : view_(view), generation_(view.dataGeneration), doc_(view.doc), ink_(ink), yields_(false) {}

  ChartView& view() { return view_; }
  ChartDocument& doc() { return *doc_; }
  const InkPolicy& ink() const { return ink_; }
  bool yields() const { return yields_; }

  // Yields to the event loop once. Throws PaintInvalidated when the window
  // is gone or its data changed meanwhile.
  void yieldOnce();
  // One counted drawing step (one bar, segment or mark): the counter grows
  // by 1; past 25 it is reset and the program yields. False when the pass
  // must return at once (AbortRedraw found set after the yield).
  bool step() {
    if (!yields_) return true;
    if (++view_.DoEventsCounter <= 25) return true;
    return yieldFromCounter();
  }
  // n counted steps at once, with the yields they bring (a drawing that
  // handles many bars together). False as for step, at the first yield that
  // finds AbortRedraw set; the remaining steps are then not counted.
  bool steps(int64_t n);
  // The same test without counting a step (the value axis's loops).
  bool testCounter() {
    if (!yields_ || view_.DoEventsCounter <= 25) return true;
    return yieldFromCounter();
  }
  bool aborted() const { return yields_ && view_.AbortRedraw != 0; }

  // Reports an error of the routine traceName: on the screen once per chart
  // (reportPaintErrorOnce), on paper once per pass.
  void reportOnce(std::string_view traceName, int32_t number);

 private:
  bool yieldFromCounter();

  ChartView& view_;
  uint64_t generation_;
  ChartDocument* doc_;
  InkPolicy ink_ = InkPolicy::screen();
  bool yields_ = true;
  std::vector<std::string> reported_;  // paper: the routines reported in this pass
};

// Reports a painting error for this chart under its trace name, once: later
// errors of the same trace in the same chart are dropped, so a pass that
// fails on every 10 ms tick shows one dialog, not one per tick.
void reportPaintErrorOnce(ChartView& view, std::string_view traceName, int32_t number);

// Runs body; a run-time error escaping it is passed to report(number) and
// the function answers false. PaintInvalidated passes through untouched.
template <typename Report, typename F>
bool paintGuardedWith(Report&& report, F&& body) {
  try {
    body();
    return true;
  } catch (const PaintInvalidated&) {
    throw;
  } catch (...) {
    report(currentErrorNumber());
    return false;
  }
}

// Runs body, reporting an error once per chart and trace (see above).
template <typename F>
bool paintGuarded(ChartView& view, std::string_view traceName, F&& body) {
  return paintGuardedWith([&](int32_t n) { reportPaintErrorOnce(view, traceName, n); }, body);
}

// The same inside a pass: errors reported through pass.reportOnce.
template <typename F>
bool paintGuarded(PaintPass& pass, std::string_view traceName, F&& body) {
  return paintGuardedWith([&](int32_t n) { pass.reportOnce(traceName, n); }, body);
}

// Sets a font name on a surface, ignoring a name the device refuses: the
// drawing goes on in the font the surface has.
class Surface;
void setFontNameIgnoringFailure(Surface& surface, std::string_view name);

}  // namespace hv
