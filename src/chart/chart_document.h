// The chart document: everything a chart knows and computes, without any
// window. It holds the property vector, the bars, the indicators, the signal
// table and bar colours, the tick size, the pane layout and the panes' value
// ranges, and brings them up to date whenever the bars or the visible range
// change. The Chart window owns one and adds what needs the screen (the
// background picture, menus, resizing, the radar).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chart/indicators.h"
#include "chart/inner_window_layout.h"
#include "chart/ppv.h"
#include "chart/signal_table.h"
#include "base/load_request.h"
#include "base/price_series.h"

namespace hv {

// The Open dialog's options that a chart reads when it is created.
struct ChartOptions {
  // "Show Private Tutorial Indicators": item 124 (purple line shown) is read
  // from the settings only while this is on, else it is 0.
  bool privateTutorialMode = true;
  // "Show all subgraphs": the default pane layout shows every pane.
  bool showAllSubgraphs = false;
};

// The Open dialog's two options as it last set them; each new chart copies
// them when it is created.
inline bool ShowAllSubgraphs = false;
inline bool PrivateTutorialMode = true;

class ChartDocument;

// Running number of the charts created since the frame loaded (which sets it
// to 0); each new chart adds 1 and takes the result as its chart number.
inline int32_t ChartCounter = 0;
// Open chart windows (each chart adds 1 on load and takes 1 on unload).
inline int32_t OpenChartCount = 0;
// Set by the start-up and never cleared: charts watch their data files.
inline bool RealTimeEnabled = false;
// The data collector accepted our registration at start-up.
inline bool CollectorLinked = false;
// The data collector announced new data: each chart's collector poll clears
// it and reloads the chart.
inline bool CollectorUpdatePending = false;

// The signal engine, run "up to the last visible bar": it fills the
// uncomputed SignalTable rows from bar 7 to the last visible bar and
// re-creates BarColours. The program installs it; until then running it
// does nothing. Returns the previous engine.
using SignalEngine = std::function<void(ChartDocument&)>;
SignalEngine installSignalEngine(SignalEngine engine);

class ChartDocument {
 public:
  explicit ChartDocument(ChartOptions options = {});

  // --- State (fields of the chart that several parts read) ---------------
  PPV ppv;
  PriceSeries series;
  IndicatorSeries indicators;
  SignalTable signalTable;
  // Work of the window's own for new bars, done on a helper thread beside
  // the once-per-data steps of the recalculation (it reads the document
  // only, shows nothing and lets nothing escape), or empty.
  std::function<void()> besideNewData;
  BarColours barColours;
  // In fixed-point units; kTickSizeUnset before the first recalculation.
  int32_t TickSize;
  // -1 while the tick size, the bar-dependent indicators and the signal
  // table are current for the bars; anything else makes the next
  // recalculation redo them (0 when created or reloaded, 1 after the
  // tick-size command).
  int32_t TickSizeReady = 0;
  // Value range of each pane kind 1..6 (element 0 unused).
  std::vector<float> YScaleMax{0.0f}, YScaleMin{0.0f};
  InnerWindowLayout layout;

  int NumBars() const { return series.numBars(); }

  // --- Property vector ----------------------------------------------------
  // Creates the chart from a load request (items copied into the vector)
  // and its bars; sets the visible range (item 50 bars from the end, or
  // all), reads the settings and runs Launch_NewZoomSelection. The window
  // then computes the radar's range and the period menu. Errors are
  // reported as "Chart: InitChartData"; false when it stopped on one.
  bool InitChartData(const LoadRequest& request, const PriceSeries& bars);
  // Item 46, the value ranges' allocation, and every settings item in its
  // documented order (sections "CHTProperties" and "Indicators").
  bool InitChartDefaultProperties();
  // Copies items 1..125 into target ("Chart: GetPPV"; a target without
  // 125 items is an index error).
  bool GetPPV(PPV& target) const;
  PPV GetPPV() const;
  // Takes items 18..125 from source. When a bar colour, the squat switch or
  // a signal switch (items 91 to 95, 100 to 108) changed in value, the
  // signal table is re-created and the signal engine runs. The window then
  // reloads the background picture and redraws. "Chart: PutPPV".
  bool PutPPV(const PPV& source);
  // The background picture to show: item 48 when item 49 is not 0 and the
  // file exists, else empty.
  std::string backgroundPicture() const;

  // --- Recalculation --------------------------------------------------------
  // Runs Sys_OV_NewZoomSelection, then drops the fractions of items 42 and
  // 45. Errors after the recalculation go to the caller.
  void Launch_NewZoomSelection();
  // Brings everything that depends on the bars and the visible range up to
  // date: once per data set (TickSizeReady) the tick size, the
  // bar-dependent indicators and a fresh signal table; on every call the
  // fractals, the RSI (cached per length while the bars stay), the signal
  // engine when the last visible bar's row is not computed, and the six
  // panes' value ranges. A visible range outside 1..NumBars is clamped and
  // written back. "Chart: Sys_OV_NewZoomSelection".
  void Sys_OV_NewZoomSelection();
  // Derives TickSize from all bars ("Chart: CalcTickSize_Gen"). When no two
  // prices differ the chart uses 1 unit, so that stop prices stay finite;
  // nothing is stored.
  void CalcTickSize_Gen();
  // The fractals up to the last visible bar, and the RSI (taken from its
  // cache while the bars and the length item are unchanged); the zoom
  // handling runs these two without the rest of the recalculation.
  void Sys_OV_CalcFractal();
  void Sys_OV_CalcRSI();
  // Runs the signal engine up to the last visible bar (see SignalEngine).
  void Sys_OV_CalcTrades();
  // After the visible range grew: the fractals, the RSI, then the signal
  // engine when the last visible bar's row is not computed.
  // "Chart: Sys_OV_CalcTradesforNewZoom".
  void Sys_OV_CalcTradesforNewZoom();

  // The first and last visible bars as whole numbers (ppvBar).
  int firstVisibleBar() const;
  int lastVisibleBar() const;
  // The zone of a bar (+1, -1 or 0).
  int32_t Sys_OV_GreenRed(int32_t bar) const { return hv::Sys_OV_GreenRed(indicators, bar); }

  const ChartOptions& options() const { return options_; }

 private:
  void clampVisibleRange();
  // Whether clampVisibleRange can read the visible range (it raises when not).
  bool visibleRangeReadable() const;
  // Sys_OV_NewZoomSelection's steps for new bars: the tick size (stored
  // under tickKey, else derived), the bar indicators and a fresh signal
  // table, then the range clamped, the fractals and the RSI.
  void calcOncePerData(const std::string& tickKey);

  ChartOptions options_;
  // The RSI depends on the bars and its length item only; the cache is
  // dropped whenever the once-per-data steps run.
  bool rsiCached_ = false;
  Variant rsiCachedLength_;
  // The fractals of every last visible bar follow from this, derived once
  // per data set at its first scroll (dropped with the RSI cache).
  FractalReach fractalReach_;
  bool fractalsJudgedOnce_ = false;  // this data set's first flags are computed
};

}  // namespace hv
