#include "paint/paint_pass.h"

#include <algorithm>
#include <string>

#include "platform/surface.h"
#include "platform/yield.h"

namespace hv {

void PaintPass::yieldOnce() {
  if (!yields_) return;
  bool stands = true;
  if (view_.yieldAndCheck) {
    // The chart's check yields through the program's gated yield; any
    // other may change what parts worked out beside the pass read.
    if (!yield_detail::gated) finishPartsBeside();
    stands = view_.yieldAndCheck();
  } else {
    yieldToEvents();
  }
  // A window that is gone must not be touched again, not even its fields.
  if (!stands) throw PaintInvalidated{};
  if (view_.dataGeneration != generation_ || view_.doc != doc_) throw PaintInvalidated{};
}

bool PaintPass::yieldFromCounter() {
  view_.DoEventsCounter = 0;
  yieldOnce();
  return !aborted();
}

bool PaintPass::steps(int64_t n) {
  if (!yields_) return true;
  // With no yield installed and no window check a yield runs nothing, and
  // a gated yield runs nothing right after another, with a window check
  // that then finds what it found: so nothing a yield tests can change from
  // one to the next, and after the first yield the rest of the steps are
  // counted at once, the counter left as the yields after it would leave it.
  const bool idle = view_.yieldAndCheck ? view_.yieldChecksAfterEvents && yield_detail::gated : !yield_detail::installed;
  while (n > 0) {
    const int64_t room = 26 - static_cast<int64_t>(view_.DoEventsCounter);
    if (n < room) {
      view_.DoEventsCounter += static_cast<int32_t>(n);
      return true;
    }
    n -= std::max<int64_t>(room, 1);
    if (!yieldFromCounter()) return false;
    if (idle) {
      view_.DoEventsCounter = static_cast<int32_t>(n % 26);
      return true;
    }
  }
  return true;
}

void PaintPass::reportOnce(std::string_view traceName, int32_t number) {
  if (yields_) {
    reportPaintErrorOnce(view_, traceName, number);
    return;
  }
  if (std::find(reported_.begin(), reported_.end(), traceName) != reported_.end()) return;
  reported_.emplace_back(traceName);
  ReportUnexpectedError(traceName, number);
}

void reportPaintErrorOnce(ChartView& view, std::string_view traceName, int32_t number) {
  auto& seen = view.paintErrorsReported;
  if (std::find(seen.begin(), seen.end(), traceName) != seen.end()) return;
  seen.emplace_back(traceName);
  ReportUnexpectedError(traceName, number);
}

void setFontNameIgnoringFailure(Surface& surface, std::string_view name) {
  try {
    surface.setFontName(name);
  } catch (const RuntimeError&) {
  }
}

}  // namespace hv
