// How other windows reach a chart: the load flow, the frame, the Open
// dialog, the favourites window and the property dialogs call these public
// procedures of a chart by name. The chart window (above this layer)
// implements it and installs its factory; tests use fakes. A property
// vector (PPV) is the 125-item array of chart/ppv.h.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/item_array.h"
#include "base/load_request.h"
#include "base/price_series.h"

namespace hv {

using PPV = ItemArray;

class ChartApi {
 public:
  virtual ~ChartApi() = default;

  // Life cycle used by CreateNewChart, in this order.
  virtual void InitChartData(const LoadRequest& request, const PriceSeries& series) = 0;
  virtual void DrawChartFirstTime() = 0;
  virtual void InitializeTimers() = 0;
  // Yields once, then reports whether the first drawing has finished.
  virtual bool InitComplete() = 0;
  // Closes the chart window (deferred; the object stays valid until the
  // event loop deletes it).
  virtual void closeChart() = 0;
  // False while minimised, else true while deferred drawing is pending.
  virtual bool ChartBusy() = 0;
  virtual bool isMinimised() const = 0;
  // True once the window was closed or is being deleted.
  virtual bool isClosed() const = 0;

  virtual PPV GetPPV() = 0;
  virtual void PutPPV(const PPV& ppv) = 0;
  virtual void LoadOver(LoadRequest& request) = 0;

  // The print set-up dialog, then the print; answers whether the chart
  // printed (false on Cancel or a failure).
  virtual bool Sys_PrintDLG() { return false; }
  // Prints the chart on the current printer at once; answers whether it
  // printed.
  virtual bool Sys_OV_Print() { return false; }
  virtual void Launch_InitBrokerWindow() {}
  // Builds the order summary of the chart's last bar, shows it in the broker
  // window (minimised or not) and answers its plain text; "" on a failure.
  virtual std::string GetCurrentBrokerWindow() { return {}; }
  virtual void Launch_InitDataWindow() {}
  virtual void RemoveCrossHairs() {}
  virtual void MnuCloseAll_Click() {}
};

// How the frame finds the chart behind one of its MDI child windows: the
// chart window (the child's widget) implements this interface.
class ChartWindowLink {
 public:
  virtual ~ChartWindowLink() = default;
  virtual std::shared_ptr<ChartApi> chartApi() = 0;
};

// Creates a new chart window (the program's factory makes a Chart child of
// the frame; tests install a fake). Returns a weak handle: the window owns
// itself and may close at any yield.
using ChartFactory = std::function<std::weak_ptr<ChartApi>()>;
ChartFactory installChartFactory(ChartFactory factory);
std::weak_ptr<ChartApi> newChartWindow();

// The frame's active chart, or an empty pointer when no chart is open.
// The frame installs the one lookup that every command asks: the chart in
// front, which the menu bar, the status bar and the keyboard follow too.
using ActiveChartFn = std::function<std::shared_ptr<ChartApi>()>;
ActiveChartFn installActiveChartLookup(ActiveChartFn fn);
std::shared_ptr<ChartApi> activeChart();
// Whether chart is the frame's active chart. With no frame (no lookup
// installed) every chart stands alone and counts as active.
bool isActiveChart(const ChartApi& chart);

}  // namespace hv
