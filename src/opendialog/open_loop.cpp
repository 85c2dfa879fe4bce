#include "opendialog/open_loop.h"

#include <memory>
#include <utility>

#include "base/runtime_error.h"
#include "base/variant.h"
#include "data/chart_api.h"
#include "data/create_chart.h"
#include "data/load_dispatcher.h"
#include "data/select_data.h"
#include "opendialog/list_files.h"
#include "opendialog/open_dialog_state.h"
#include "platform/error_reporting.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/yield.h"
#include "readers/load_host.h"
#include "signals/combined_summary.h"

namespace hv {

namespace {

class ProgramLoadFlow : public LoadFlow {
 public:
  void loadFile(LoadRequest& request, PriceSeries& series) override { LoadFile(request, series, true); }
  void selectData(LoadRequest& request, PriceSeries& series) override { SelectData(request, series); }
  std::weak_ptr<ChartApi> createNewChart(const LoadRequest& request, const PriceSeries& series) override {
    return CreateNewChart(request, series, 1);
  }
  bool loadInProgress() override { return hv::loadInProgress(); }
};

using Clock = std::chrono::steady_clock;

// The chart the last LoadCurrentFile opened, while it is still open: the
// load's own chart, whichever chart the frame holds active meanwhile.
std::shared_ptr<ChartApi> chartOpened(const std::weak_ptr<ChartApi>& opened, const PriceSeries& work) {
  if (work.closeUBound() < 2) return nullptr;
  std::shared_ptr<ChartApi> chart = opened.lock();
  if (!chart || chart->isClosed()) return nullptr;
  return chart;
}

// Closes the chart (a failure to close is passed over) and lets events run
// until it has closed, for at most wait: a chart busy drawing closes itself
// when its drawing ends, and one that never does must not hold the batch.
void closeChartWithin(ChartApi& chart, std::chrono::milliseconds wait) {
  try {
    chart.closeChart();
  } catch (...) {
  }
  const Clock::time_point end = Clock::now() + wait;
  while (!chart.isClosed() && Clock::now() < end) yieldToEvents();
}

// Closes the frame's active chart again and again until none is left. A
// chart that stays active for wait after its close ends the round: the
// command then runs beside the charts left.
void closeAllCharts(std::chrono::milliseconds wait) {
  std::shared_ptr<ChartApi> chart = activeChart();
  while (chart) {
    closeChartWithin(*chart, wait);
    yieldToEvents();
    std::shared_ptr<ChartApi> next = activeChart();
    const Clock::time_point end = Clock::now() + wait;
    while (next && next == chart && Clock::now() < end) {
      yieldToEvents();
      next = activeChart();
    }
    if (next == chart) return;
    chart = std::move(next);
  }
}

// Calls one of the chart's print procedures; a failure counts as not
// printed.
template <typename F>
bool printed(F print) {
  try {
    return print();
  } catch (...) {
    return false;
  }
}

// The closing message of a batch command: count securities were done
// ("printed", "processed").
void showClosingMessage(int32_t count, const std::string& done, const std::string& none, const std::string& warning,
                        const std::string& complete) {
  if (count == 0) {
    showMessageBox(warning, none);
  } else if (count == 1) {
    showMessageBox(complete, "The selected security has been " + done + ".");
  } else {
    showMessageBox(complete, "The " + std::to_string(count) + " selected securites have been " + done + ".");
  }
}

}  // namespace

LoadFlow& programLoadFlow() {
  static ProgramLoadFlow flow;
  return flow;
}

void OpenController::setAbortCaption(bool abort) {
  abortCaption_ = abort;
  host_.showAbortCaption(abort);
}

void OpenController::endRun() {
  if (running_ > 0) --running_;
  if (running_ == 0 && closePending_) {
    closePending_ = false;
    AbortLoading() = false;
    host_.closeDialog();
  }
}

bool OpenController::requestClose() {
  if (!running()) return true;
  // A close while a load runs would pull the window from under the reader:
  // stop the run and close when it has ended.
  closePending_ = true;
  AbortLoading() = true;
  SearchAbortRequested = 1;
  return false;
}

void OpenController::BtnExit_Click() {
  if (abortCaption_) {
    SearchAbortRequested = 1;
    setAbortCaption(false);
    AbortLoading() = true;
    host_.setProgressToZero();
    return;
  }
  if (LoadingInProgress != 0) {
    SearchAbortRequested = 1;
    setAbortCaption(true);
    return;
  }
  setAbortCaption(false);
  if (running()) {
    closePending_ = true;  // the run's end closes the window
    return;
  }
  AbortLoading() = false;
  host_.closeDialog();
}

void OpenController::LoadCurrentFile(LoadRequest& request) {
  guarded("frmLoadWindow: LoadCurrentFile", [&] {
    yieldToEvents();
    SecurityGrid& grid = host_.grid();
    const int r = grid.currentRow();
    const GridRow row = grid.row(r);
    const ListFileEntry recent = entryFromGridRow(row, "0");
    // An entry that would not read back unchanged is not kept, rather than
    // kept naming another file.
    if (const auto fault = listFileEntryFault(recent))
      showMessageBox("Warning:", recent.field(lfe::Security) + " is not added to the recently-opened list: " +
                                     *fault + ".");
    else
      AddEntryToListFile(kRecentListBase, {formatListFileEntry(recent)}, kRecentListReadLimit, true);
    fillLoadRequest(request, row, host_.loadOptions());
    const std::string name = CStr(request[lr::SecurityName]);
    loadHost().setStatusText(1, "Loading " + name + "...");

    work_.clear();
    opened_.reset();
    // A load already running (a chart's reload) would refuse this one and
    // leave it looking like a damaged file: wait for it to end.
    while (flow_.loadInProgress() && !AbortLoading()) yieldToEvents();
    LoadFailureShown() = false;
    if (!AbortLoading()) flow_.loadFile(request, work_);
    if (AbortLoading()) work_.clear();
    if (work_.closeUBound() > 1) flow_.selectData(request, work_);
    if (AbortLoading()) work_.clear();
    if (work_.closeUBound() > 1) {
      opened_ = flow_.createNewChart(request, work_);
    } else if (AbortLoading()) {
      showMessageBox("Abort", "Loading of '" + name + "' has been aborted.");
    } else if (!LoadFailureShown()) {
      showMessageBox("Load Error", name + " appears to be either corrupted or deleted from this folder.");
    }
  });
}

void OpenController::BtnOpen_Click() {
  // The sub-folder search is a run too; Open meanwhile loads nothing and
  // leaves the Done button reading "&Abort".
  const bool searching = LoadingInProgress == 1;
  if (running() && !searching) return;
  if (!ValidateLoadDates(host_.loadOptions())) return;
  if (searching) {
    AbortLoading() = false;
    setAbortCaption(true);
    return;
  }
  beginRun();
  bool enabledAgain = true;
  const bool ok = guarded("frmLoadWindow: BtnOpen_Click", [&] {
    AbortLoading() = false;
    setAbortCaption(true);
    bool seen = false;
    work_.clear();
    work_.resize(1);
    host_.setControlsEnabled(false);
    enabledAgain = false;
    yieldToEvents();
    LoadRequest request = makeLoadRequest();
    for (int r = 1; r <= host_.grid().rowCount(); ++r) {
      SecurityGrid& grid = host_.grid();
      grid.setCurrentRow(r);
      if (!grid.isHighlighted(r)) continue;
      seen = true;
      LoadCurrentFile(request);
      if (AbortLoading()) break;
    }
    SaveLoadOptions(host_.loadOptions(), host_.drivePath(), host_.dirPath());
    host_.setControlsEnabled(true);
    enabledAgain = true;
    setAbortCaption(false);
    if (work_.closeUBound() >= 2) {
      closePending_ = true;
    } else if (!seen && !closePending_) {
      showMessageBox("Warning:", "Cannot load. No file selected.");
    }
  });
  if (!ok && !enabledAgain) host_.setControlsEnabled(true);
  endRun();
}

void OpenController::BtnExtra1_Click() {
  if (running()) return;
  if (!ValidateLoadDates(host_.loadOptions())) return;
  AbortLoading() = false;
  if (LoadingInProgress == 1) return;
  beginRun();
  bool disabled = false;
  int32_t count = 0;
  const bool ok = guarded("frmLoadWindow: BtnExtra1_Click", [&] {
    host_.setControlsEnabled(false);
    disabled = true;
    setAbortCaption(true);
    bool printedOnce = false;
    LoadRequest request = makeLoadRequest();
    const int rows = host_.grid().rowCount();
    for (int r = 1; r <= rows && r <= host_.grid().rowCount(); ++r) {
      yieldToEvents();
      SecurityGrid& grid = host_.grid();
      grid.setCurrentRow(r);
      if (grid.isHighlighted(r)) {
        LoadCurrentFile(request);
        if (std::shared_ptr<ChartApi> chart = chartOpened(opened_, work_)) {
          // The first chart goes through the set-up dialog; the printer
          // chosen there prints the others.
          const bool first = !printedOnce;
          const bool done = first ? printed([&] { return chart->Sys_PrintDLG(); })
                                  : printed([&] { return chart->Sys_OV_Print(); });
          printedOnce = true;
          if (done) ++count;
          closeChartWithin(*chart, closeWait_);
          // The set-up dialog cancelled: the user wants no printing. A
          // failed print has shown its error, and a lasting fault (no
          // paper, a folder that cannot be written) would show it again for
          // every chart: the batch ends with the count so far.
          if (!done) break;
        }
        if (AbortLoading()) break;
      }
      host_.focusExitButton();
    }
  });
  setAbortCaption(false);
  if (disabled) host_.setControlsEnabled(true);
  if (ok) showClosingMessage(count, "printed", "No securites were printed.", "Print Warning", "Printing Complete");
  endRun();
}

void OpenController::BtnExtra2_Click(SummaryWindow& window) {
  if (running()) return;
  if (!ValidateLoadDates(host_.loadOptions())) return;
  beginRun();
  bool disabled = false;
  bool hidden = false;
  bool unload = false;
  int32_t count = 0;
  const bool ok = guarded("frmLoadWindow: BtnExtra2_Click", [&] {
    AbortLoading() = false;
    closeAllCharts(closeWait_);
    work_.clear();
    work_.resize(1);
    AbortLoading() = false;
    if (LoadingInProgress == 1) return;
    host_.setControlsEnabled(false);
    disabled = true;
    setAbortCaption(true);
    window.setShownFlag(true);
    window.hide();
    bool windowPlaced = false;
    RichTextDocument combined;
    RichTextDocument newest;
    LoadRequest request = makeLoadRequest();
    const int rows = host_.grid().rowCount();
    for (int r = 1; r <= rows && r <= host_.grid().rowCount(); ++r) {
      yieldToEvents();
      SecurityGrid& grid = host_.grid();
      grid.setCurrentRow(r);
      if (!grid.isHighlighted(r)) continue;
      LoadCurrentFile(request);
      if (std::shared_ptr<ChartApi> chart = chartOpened(opened_, work_)) {
        // The first chart that opens places and shows the broker window; a
        // failure there skips the row, and the next chart tries again.
        if (!windowPlaced) {
          try {
            chart->Launch_InitBrokerWindow();
            windowPlaced = true;
          } catch (...) {
          }
        }
        if (windowPlaced) {
          // The chart's summary goes through the broker window's text box.
          // A chart that built none (a failure) would leave the previous
          // security's text there: it adds nothing.
          std::string text;
          try {
            text = chart->GetCurrentBrokerWindow();
          } catch (...) {
          }
          if (!text.empty()) {
            newest = window.document();
            prependSummary(combined, newest);
            ++count;
          }
          window.hide();
        }
        closeChartWithin(*chart, closeWait_);
      }
      yieldToEvents();
      if (AbortLoading()) break;
    }
    if (count > 0) {
      writeRichTextFile(programFile(kCombinedSummaryFile), combined);
      if (count > 1) writeRichTextFile(programFile(kLastSummaryFile), newest);
      window.showCombined(combined);
      SaveLoadOptions(host_.loadOptions(), host_.drivePath(), host_.dirPath());
      host_.hideDialog();
      hidden = true;
    }
    window.setShownFlag(count > 0);
    // An aborted last load leaves the dialog open for the next try.
    unload = !(AbortLoading() && work_.closeUBound() < 2);
  });
  setAbortCaption(false);
  if (disabled) host_.setControlsEnabled(true);
  if (ok) showClosingMessage(count, "processed", "No securites were found.", "Summary Warning", "Summary Complete");
  // A hidden dialog is always unloaded: hidden but loaded, it would keep
  // the frame disabled with nothing on screen to close.
  if (hidden || (ok && unload)) closePending_ = true;
  endRun();
}

}  // namespace hv
