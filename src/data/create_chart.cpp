#include "data/create_chart.h"

#include <memory>
#include <string>

#include "base/runtime_error.h"
#include "base/variant.h"
#include "data/chart_api.h"
#include "readers/load_host.h"
#include "platform/error_reporting.h"

namespace hv {

namespace {

constexpr const char* kTraceName = "frmLoadWindow: CreateNewChart";

// The chart while its window still stands; empty once it was closed.
std::shared_ptr<ChartApi> liveChart(const std::weak_ptr<ChartApi>& handle) {
  std::shared_ptr<ChartApi> chart = handle.lock();
  if (chart && chart->isClosed()) chart.reset();
  return chart;
}

void closeHalfBuilt(const std::weak_ptr<ChartApi>& handle) {
  try {
    if (std::shared_ptr<ChartApi> chart = liveChart(handle)) chart->closeChart();
  } catch (...) {
    // The creation failure is what gets reported.
  }
}

// Runs one creation step on the chart unless its window has gone away
// meanwhile (a step may yield). Returns false when it had.
template <typename Step>
bool onLiveChart(const std::weak_ptr<ChartApi>& handle, Step step) {
  std::shared_ptr<ChartApi> chart = liveChart(handle);
  if (!chart) return false;
  step(*chart);
  return true;
}

}  // namespace

std::weak_ptr<ChartApi> CreateNewChart(const LoadRequest& request, const PriceSeries& series, int16_t showStatus) {
  std::weak_ptr<ChartApi> handle;
  try {
    if (showStatus == 1) loadHost().setStatusText(1, kPreparingChartText + CStr(request[lr::SecurityName]));
    handle = newChartWindow();
    if (handle.expired()) raise(err::InvalidCall);
    if (!onLiveChart(handle, [&](ChartApi& c) { c.InitChartData(request, series); }) ||
        !onLiveChart(handle, [](ChartApi& c) { c.DrawChartFirstTime(); }) ||
        !onLiveChart(handle, [](ChartApi& c) { c.InitializeTimers(); })) {
      return {};  // closed by the user while it was being built
    }
  } catch (...) {
    const int number = currentErrorNumber();
    closeHalfBuilt(handle);
    ReportUnexpectedError(kTraceName, number);
    return {};
  }

  try {
    for (;;) {
      std::shared_ptr<ChartApi> chart = liveChart(handle);
      if (!chart || chart->isMinimised()) return handle;
      if (chart->InitComplete()) return handle;
    }
  } catch (...) {
    // A failure while waiting ends the wait; the chart stays as it is.
  }
  return handle;
}

}  // namespace hv
