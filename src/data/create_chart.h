// Chart creation: turns a selected series into a new chart window and waits,
// yielding to the event loop, until the chart has drawn itself once.
#pragma once

#include <cstdint>
#include <memory>

#include "base/load_request.h"
#include "base/price_series.h"

namespace hv {

class ChartApi;

// The Open dialog's status text while a chart is built; followed by the
// security name.
inline constexpr const char* kPreparingChartText = " Preparing Chart for ";

// Creates a chart through newChartWindow() and hands it the request and the
// series (the chart copies both; the caller may reuse them on return), then
// calls InitComplete until the first drawing is done. showStatus exactly 1
// first writes " Preparing Chart for " and the security name (item 2) into
// panel 1 of the Open dialog's status bar.
// A failure while the chart is built is reported as
// "frmLoadWindow: CreateNewChart" and the half-built chart is closed. The
// wait ends early, silently, when the chart is closed or minimised (a
// minimised chart does not draw) or InitComplete fails.
// Answers the chart made: empty when none was made or it was closed while
// it was built. (The frame's active chart need not be it: a frame disabled
// behind the Open dialog activates no new child.)
std::weak_ptr<ChartApi> CreateNewChart(const LoadRequest& request, const PriceSeries& series, int16_t showStatus);

}  // namespace hv
