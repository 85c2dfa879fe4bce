#include "opendialog/open_loop.h"

#include "base/runtime_error.h"
#include "base/variant.h"
#include "data/create_chart.h"
#include "data/load_dispatcher.h"
#include "data/select_data.h"
#include "opendialog/list_files.h"
#include "opendialog/open_dialog_state.h"
#include "platform/error_reporting.h"
#include "platform/message_box.h"
#include "platform/yield.h"
#include "readers/load_host.h"

namespace hv {

namespace {

class ProgramLoadFlow : public LoadFlow {
 public:
  void loadFile(LoadRequest& request, PriceSeries& series) override { LoadFile(request, series, true); }
  void selectData(LoadRequest& request, PriceSeries& series) override { SelectData(request, series); }
  void createNewChart(const LoadRequest& request, const PriceSeries& series) override {
    CreateNewChart(request, series, 1);
  }
  bool loadInProgress() override { return hv::loadInProgress(); }
};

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
    AddEntryToListFile(kRecentListBase, {formatListFileEntry(entryFromGridRow(row, "0"))}, kRecentListReadLimit,
                       true);
    fillLoadRequest(request, row, host_.loadOptions());
    const std::string name = CStr(request[lr::SecurityName]);
    loadHost().setStatusText(1, "Loading " + name + "...");

    work_.clear();
    // A load already running (a chart's reload) would refuse this one and
    // leave it looking like a damaged file: wait for it to end.
    while (flow_.loadInProgress() && !AbortLoading()) yieldToEvents();
    if (!AbortLoading()) flow_.loadFile(request, work_);
    if (AbortLoading()) work_.clear();
    if (work_.closeUBound() > 1) flow_.selectData(request, work_);
    if (AbortLoading()) work_.clear();
    if (work_.closeUBound() > 1) {
      flow_.createNewChart(request, work_);
    } else if (AbortLoading()) {
      showMessageBox("Abort", "Loading of '" + name + "' has been aborted.");
    } else {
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

}  // namespace hv
