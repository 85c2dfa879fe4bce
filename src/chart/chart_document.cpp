#include "chart/chart_document.h"

#include <algorithm>
#include <cmath>

#include "base/checked.h"
#include "base/parallel_parts.h"
#include "base/paths.h"
#include "chart/tick_size.h"
#include "chart/value_ranges.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "platform/yield.h"
#include "platform/error_reporting.h"

namespace hv {

namespace {

SignalEngine& engineSlot() {
  static SignalEngine engine;
  return engine;
}

// Items compared by PutPPV: a change in any of them changes the signals or
// the bar colours (bar colours, the squat switch, the signal switches).
constexpr int kSignalItems[] = {91, 92, 93, 94, 95, 100, 101, 102, 103, 104, 105, 106, 107, 108};

// A whole number as the vector keeps it: a 32-bit integer when it fits.
Variant wholeNumber(double v) {
  if (v >= -2147483648.0 && v <= 2147483647.0) return Variant(static_cast<int32_t>(v));
  return Variant(v);
}

// Items 37 and 39: a true value becomes the number 1. A stored value that
// cannot be read as a truth value (no number, no truth text, or a number
// beyond a double's range) counts as the item's default.
void normaliseGridSwitch(Variant& item, const PPVSetting& setting) {
  bool on = false;
  try {
    on = CBool(item);
  } catch (const RuntimeError&) {
    item = Variant(setting.defaultText);
    on = CBool(item);
  }
  if (on) item = Variant(int32_t{1});
}

}  // namespace

SignalEngine installSignalEngine(SignalEngine engine) {
  SignalEngine old = std::move(engineSlot());
  engineSlot() = std::move(engine);
  return old;
}

ChartDocument::ChartDocument(ChartOptions options) : TickSize(kTickSizeUnset), options_(options) {}

bool ChartDocument::InitChartData(const LoadRequest& request, const PriceSeries& bars) {
  return guarded("Chart: InitChartData", [&] {
    ppv = PPV(request.count());
    for (int k = 1; k <= request.count(); ++k) ppv[k] = request[k];

    const int n = bars.closeUBound();
    const size_t size = static_cast<size_t>(n) + 1;
    for (size_t s : {bars.dates.size(), bars.open.size(), bars.high.size(), bars.low.size(), bars.volume.size()})
      if (s < size) raise(err::SubscriptOutOfRange);
    series.dates.assign(bars.dates.begin(), bars.dates.begin() + static_cast<ptrdiff_t>(size));
    series.open.assign(bars.open.begin(), bars.open.begin() + static_cast<ptrdiff_t>(size));
    series.high.assign(bars.high.begin(), bars.high.begin() + static_cast<ptrdiff_t>(size));
    series.low.assign(bars.low.begin(), bars.low.begin() + static_cast<ptrdiff_t>(size));
    series.close.assign(bars.close.begin(), bars.close.begin() + static_cast<ptrdiff_t>(size));
    series.volume.assign(bars.volume.begin(), bars.volume.begin() + static_cast<ptrdiff_t>(size));
    TickSizeReady = 0;

    const double shownFirst = CDbl(ppv[ppv::BarsShownFirst]);
    if (shownFirst > 0) {
      ppv[ppv::FirstVisibleBar] = std::max(1.0, n - shownFirst + 1);
    } else {
      ppv[ppv::FirstVisibleBar] = int32_t{1};
    }
    ppv[ppv::LastVisibleBar] = int32_t{n};
    // The same security opened twice still gets two chart numbers.
    ChartCounter = checkedAdd(ChartCounter, 1);
    ppv[lr::ChartNumber] = ChartCounter;

    yieldToEvents();
    InitChartDefaultProperties();
    Launch_NewZoomSelection();
  });
}

bool ChartDocument::InitChartDefaultProperties() {
  return guarded("Chart: InitChartDefaultProperties", [&] {
    ppv[ppv::PaneKindCount] = int32_t{kIWCount};
    const int panes = CLng(ppv[ppv::PaneKindCount]);
    YScaleMax.assign(static_cast<size_t>(panes) + 1, 0.0f);
    YScaleMin.assign(static_cast<size_t>(panes) + 1, 0.0f);

    for (int item : ppvReadOrder()) {
      if (item == ppv::PPVOVBLPurpleShow && !options_.privateTutorialMode) {
        ppv[item] = int32_t{0};
        continue;
      }
      const PPVSetting& setting = *ppvSetting(item);
      std::string def = setting.defaultText;
      if (item == ppv::GeneralBackImage) def = programFile("hvtheme.gif");
      if (item == ppv::PPVIWTitleColor) def = CStr(ppv[ppv::LeftScaleForeColor]);
      ppv[item] = GetSetting(setting.section, setting.key, def);
      if (item == ppv::ShowVerticalGrid || item == ppv::ShowHorizontalGrid) normaliseGridSwitch(ppv[item], setting);
    }
  });
}

bool ChartDocument::GetPPV(PPV& target) const {
  return guarded("Chart: GetPPV", [&] {
    for (int k = 1; k <= kPPVCount; ++k) target[k] = ppv[k];
  });
}

PPV ChartDocument::GetPPV() const {
  PPV target(kPPVCount);
  GetPPV(target);
  return target;
}

bool ChartDocument::PutPPV(const PPV& source) {
  return guarded("Chart: PutPPV", [&] {
    bool signalsChanged = false;
    for (int item : kSignalItems)
      if (ppvNumber(source[item]) != ppvNumber(ppv[item])) signalsChanged = true;
    for (int k = 18; k <= kPPVCount; ++k) ppv[k] = source[k];
    if (signalsChanged) {
      signalTable.recreate(NumBars());
      Sys_OV_CalcTrades();
    }
  });
}

std::string ChartDocument::backgroundPicture() const {
  if (!ppvFlagSet(ppv[ppv::GeneralBackshowimage])) return {};
  std::string path = CStr(ppv[ppv::GeneralBackImage]);
  return !path.empty() && fileExists(path) ? path : std::string();
}

void ChartDocument::Launch_NewZoomSelection() {
  Sys_OV_NewZoomSelection();
  for (int item : {ppv::FirstVisibleBar, ppv::LastVisibleBar}) ppv[item] = wholeNumber(std::trunc(CDbl(ppv[item])));
}

int ChartDocument::lastVisibleBar() const { return ppvBar(ppv[ppv::LastVisibleBar], NumBars()); }

int ChartDocument::firstVisibleBar() const {
  return std::min(ppvBar(ppv[ppv::FirstVisibleBar], NumBars()), lastVisibleBar());
}

void ChartDocument::clampVisibleRange() {
  const int last = lastVisibleBar();
  const int first = firstVisibleBar();
  const double rawLast = std::nearbyint(CDbl(ppv[ppv::LastVisibleBar]));
  const double rawFirst = std::nearbyint(CDbl(ppv[ppv::FirstVisibleBar]));
  if (rawLast != last) ppv[ppv::LastVisibleBar] = int32_t{last};
  if (rawFirst != first) ppv[ppv::FirstVisibleBar] = int32_t{first};
}

namespace {
// The stretches of bars whose tick size pairs are worked out at once.
constexpr int kTickStretches = 4;
}  // namespace

bool ChartDocument::visibleRangeReadable() const {
  try {
    (void)lastVisibleBar();
    (void)firstVisibleBar();
    (void)CDbl(ppv[ppv::LastVisibleBar]);
    (void)CDbl(ppv[ppv::FirstVisibleBar]);
    return true;
  } catch (...) {
    return false;
  }
}

void ChartDocument::calcOncePerData(const std::string& tickKey) {
  const std::optional<int32_t> stored = storedTickSize(tickKey);
  if (stored) TickSize = *stored;
  // The visible range is clamped after the once-per-data steps; when it
  // cannot be read, clamping fails and the fractals and the RSI are not
  // reached.
  const bool rangeReadable = visibleRangeReadable();
  const int last = rangeReadable ? lastVisibleBar() : 0;
  const Variant rsiLength = ppv[ppv::PPVOVRSILength];
  // The tick size, the two halves of the bar indicators, the fractals and
  // the RSI read the bars and write members of their own, so they are
  // worked out at once; what they raise is reported here afterwards, in the
  // order in which they used to run one after another.
  // The tick size's pairs are taken in stretches of bars of their own.
  enum Step { Oscillators, Lines, Beside, Fractals, Rsi, Tick, Steps = Tick + kTickStretches };
  const int pairBars = std::max(NumBars() - 2, 0);
  TickPairs tickParts[kTickStretches];
  std::vector<HeldFailure> held[Steps];
  bool rsiComplete = false;
  runParts(stored ? Tick : Steps, [&](int step) {
    HoldFailures hold(held[step]);
    switch (step) {
      case Oscillators:
        calcOscillators(series, indicators);
        break;
      case Lines:
        calcLinesAndGator(series, indicators);
        break;
      case Beside:
        if (besideNewData) besideNewData();
        break;
      case Fractals:
        if (rangeReadable) hv::Sys_OV_CalcFractal(series, last, indicators);
        break;
      case Rsi:
        if (rangeReadable) rsiComplete = hv::Sys_OV_CalcRSI(series, rsiLength, indicators);
        break;
      default: {
        const int k = step - Tick;
        tickParts[k] = tickPairs(series, 1 + pairBars * k / kTickStretches, pairBars * (k + 1) / kTickStretches);
        break;
      }
    }
  });
  if (!stored) {
    guarded("Chart: CalcTickSize_Gen", [&] { joinTickPairs(tickParts, TickSize); });
    if (TickSize == kTickSizeUnset) TickSize = 1;
  }
  for (int step : {Oscillators, Lines}) reportHeld(held[step]);
  signalTable.recreate(NumBars());
  rsiCached_ = false;
  fractalReach_.numBars = -1;
  fractalsJudgedOnce_ = false;
  TickSizeReady = -1;
  clampVisibleRange();
  fractalsJudgedOnce_ = true;
  reportHeld(held[Fractals]);
  rsiCached_ = rsiComplete;
  rsiCachedLength_ = rsiLength;
  reportHeld(held[Rsi]);
}

void ChartDocument::Sys_OV_NewZoomSelection() {
  guarded("Chart: Sys_OV_NewZoomSelection", [&] {
    const std::string key = tickSizeKey(ppv[ppv::SecurityName], ppv[ppv::Symbol]);
    if (TickSizeReady != -1) {
      calcOncePerData(key);
    } else {
      clampVisibleRange();
      Sys_OV_CalcFractal();
      Sys_OV_CalcRSI();
    }
    if (!signalTable.rowComputed(lastVisibleBar())) Sys_OV_CalcTrades();
    setPaneValueRanges(series, indicators, signalTable, ppv, firstVisibleBar(), lastVisibleBar(), YScaleMax,
                       YScaleMin);
  });
}

void ChartDocument::Sys_OV_CalcFractal() {
  guarded("Chart: Sys_OV_CalcFractal", [&] {
    // Until the once-per-data steps have run, the bars may have changed
    // since the reach was derived.
    // The reach is derived at the first scroll after that, not for the
    // first picture, which needs the flags of one last visible bar only.
    if (TickSizeReady != -1 || !fractalsJudgedOnce_) {
      fractalReach_.numBars = -1;
      fractalsJudgedOnce_ = TickSizeReady == -1;
      hv::Sys_OV_CalcFractal(series, lastVisibleBar(), indicators);
    } else {
      hv::Sys_OV_CalcFractal(series, lastVisibleBar(), indicators, fractalReach_);
    }
  });
}

void ChartDocument::Sys_OV_CalcRSI() {
  const Variant& length = ppv[ppv::PPVOVRSILength];
  if (rsiCached_ && length == rsiCachedLength_) return;
  rsiCached_ = hv::Sys_OV_CalcRSI(series, length, indicators);
  rsiCachedLength_ = length;
}

void ChartDocument::CalcTickSize_Gen() {
  guarded("Chart: CalcTickSize_Gen", [&] { deriveTickSize(series, TickSize); });
  if (TickSize == kTickSizeUnset) TickSize = 1;
}

void ChartDocument::Sys_OV_CalcTrades() {
  if (engineSlot()) engineSlot()(*this);
}

void ChartDocument::Sys_OV_CalcTradesforNewZoom() {
  guarded("Chart: Sys_OV_CalcTradesforNewZoom", [&] {
    Sys_OV_CalcFractal();
    Sys_OV_CalcRSI();
    if (!signalTable.rowComputed(lastVisibleBar())) Sys_OV_CalcTrades();
  });
}

}  // namespace hv
