// What every step of the signal engine reads: the bars, the indicators, the
// tick size and the switches of the chart's property vector, plus the run
// state that lives for one run of the engine only.
#pragma once

#include <cstdint>
#include <limits>

#include "base/price_series.h"
#include "base/runtime_error.h"
#include "chart/indicators.h"
#include "chart/ppv.h"
#include "signals/engine_cache.h"

namespace hv {

// The engine's switches (property vector items 100 to 108), each on only
// when its item equals the number 1.
struct SignalSwitches {
  bool shorts = true;       // 100: short entries and exits
  bool fractals = true;     // 101
  bool balanceLines = true; // 102
  bool ao = true;           // 103
  bool ac = true;           // 104
  bool zones = true;        // 105
  bool fiveBars = false;    // 106: five bars of the same colour exits
  bool opposite = false;    // 107: opposite direction exits
  bool greenLine = false;   // 108: green line exits
};
SignalSwitches readSignalSwitches(const PPV& ppv);

struct EngineInputs {
  const PriceSeries& bars;
  const IndicatorSeries& ind;
  int32_t tick;  // TickSize, in the bars' fixed-point units
  SignalSwitches on;
  const SignalEngineCache& cache;  // built from these bars, indicators and tick
  // The fractal flags' tables of this run, for bars up to the last row
  // less two; none on short runs, whose searches walk the flags.
  const FractalWalkTables* fractals = nullptr;
};

// Values that start at 0 in every run and carry from bar to bar.
struct RunState {
  int blPlusReached = 0;   // latest bar at which the previous bar's BL+ stop was reached
  int blMinusReached = 0;  // the same for BL-
  bool longFillFlag = false;
  bool shortFillFlag = false;
  int position = 0;        // trade ledger: 1 long, -1 short, 0 flat
};

// A price sum as the table keeps it: outside the 32-bit range it raises
// error 6, as every other overflow of the engine's integer arithmetic.
inline int32_t checkedPrice(int64_t value) {
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) [[unlikely]]
    raise(err::Overflow);
  return static_cast<int32_t>(value);
}

// The zone of a bar 1..NumBars (+1 green, -1 red, 0 neither), as
// Sys_OV_GreenRed gives it.
inline int32_t zoneOf(const EngineInputs& in, int bar) { return in.cache.zone[static_cast<size_t>(bar)]; }

}  // namespace hv
