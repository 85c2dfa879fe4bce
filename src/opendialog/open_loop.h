// Opening the highlighted securities: the Open button's loop over the grid,
// the load of one row (recent list, request, load, selection, new chart,
// messages) and the Done/Abort button. The window is reached through
// OpenDialogHost and the load flow through LoadFlow, so the loop runs
// without widgets in tests.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "base/load_request.h"
#include "base/price_series.h"
#include "base/rich_text.h"
#include "opendialog/load_options.h"
#include "opendialog/security_grid.h"

namespace hv {

class ChartApi;

// The load flow a row goes through; the program's calls LoadFile,
// SelectData and CreateNewChart.
class LoadFlow {
 public:
  virtual ~LoadFlow() = default;
  virtual void loadFile(LoadRequest& request, PriceSeries& series) = 0;
  virtual void selectData(LoadRequest& request, PriceSeries& series) = 0;
  // Answers the chart window made (empty when none).
  virtual std::weak_ptr<ChartApi> createNewChart(const LoadRequest& request, const PriceSeries& series) = 0;
  // True while a load runs (a chart's reload, say): a new load would be
  // refused.
  virtual bool loadInProgress() = 0;
};
LoadFlow& programLoadFlow();

// What the loop needs of the dialog window.
class OpenDialogHost {
 public:
  virtual ~OpenDialogHost() = default;
  virtual SecurityGrid& grid() = 0;
  virtual LoadOptions loadOptions() = 0;
  virtual std::string drivePath() = 0;
  virtual std::string dirPath() = 0;
  // Disables (false) or enables the grid, the toolbar, the option frames,
  // the drive and folder lists and the Open and batch buttons, with the
  // hourglass shown while disabled.
  virtual void setControlsEnabled(bool enabled) = 0;
  // The Done button's caption: "&Done" (false) or "&Abort" (true), with its
  // tooltip.
  virtual void showAbortCaption(bool abort) = 0;
  virtual void setProgressToZero() = 0;
  // Unloads the window (the close is safe: no run is going).
  virtual void closeDialog() = 0;
  // Gives the Done/Abort button the focus when it is visible.
  virtual void focusExitButton() {}
  // Hides the window; it stays loaded until closeDialog.
  virtual void hideDialog() {}
};

// The broker window as the combined summary uses it.
class SummaryWindow {
 public:
  virtual ~SummaryWindow() = default;
  // Sets or clears the broker window's flag (the frame's toolbar shows it
  // open).
  virtual void setShownFlag(bool shown) = 0;
  // Hides the window; it stays loaded with its text.
  virtual void hide() = 0;
  // The text box's contents as rich text (the summary a chart put there).
  virtual RichTextDocument document() = 0;
  // Loads the joined text into the box, colours it when the window's colour
  // option is on, puts the selection at the start and shows the window
  // captioned "Combined Kestrova Signal Summary", with the focus.
  virtual void showCombined(const RichTextDocument& doc) = 0;
};

inline constexpr const char* kDoneCaption = "&Done";
inline constexpr const char* kAbortCaption = "&Abort";

// The dialog's open runs: the work series shared by all rows, and whether
// a run is going or a close waits for its end.
class OpenController {
 public:
  OpenController(OpenDialogHost& host, LoadFlow& flow) : host_(host), flow_(flow) {}

  // Opens every highlighted row, top to bottom. Does nothing while a run is
  // going (a double click, Enter or a batch button meanwhile).
  void BtnOpen_Click();
  // Loads the grid's current row into the request (the batch buttons call
  // it with their own request, one row at a time).
  void LoadCurrentFile(LoadRequest& request);
  // "&Print": prints the chart of every highlighted row on one page, the
  // first through the print set-up dialog, the others at once with the
  // printer chosen; each chart is closed after its print. A Cancel there or
  // a chart that fails to print (its error shown once) ends the batch. Ends
  // with a message counting the charts that printed.
  void BtnExtra1_Click();
  // "&Summary": closes every chart, then opens each highlighted row in turn,
  // has its chart put the order summary of its last bar into the broker
  // window and joins that in front of the summaries before (newest first);
  // writes the joined text to brokertext.rtf (the last security's own to
  // brokertext2.rtf), shows it in the broker window, and unloads the dialog
  // unless an aborted load leaves nothing to show. With nothing to show the
  // broker window stays hidden and its flag cleared.
  void BtnExtra2_Click(SummaryWindow& window);
  // How long the batch commands wait for a closed chart to go.
  void setChartCloseWait(std::chrono::milliseconds wait) { closeWait_ = wait; }

  // Done closes the dialog (deferred until a running run ends); Abort asks
  // the load and the loop to stop.
  void BtnExit_Click();
  // The window's close button: closes now when idle, else after the run.
  // Answers whether the window may close now.
  bool requestClose();

  bool running() const { return running_ > 0; }
  bool abortCaption() const { return abortCaption_; }
  const PriceSeries& workSeries() const { return work_; }
  // Marks a run (a listing, a batch command) so closes wait for its end.
  void beginRun() { ++running_; }
  void endRun();

 private:
  void setAbortCaption(bool abort);
  OpenDialogHost& host_;
  LoadFlow& flow_;
  PriceSeries work_;
  std::weak_ptr<ChartApi> opened_;  // the chart the last load made
  int running_ = 0;
  bool closePending_ = false;
  bool abortCaption_ = false;
  std::chrono::milliseconds closeWait_{5000};
};

}  // namespace hv
