// The signal engine's fills of bar i: which active stops of bar i-1 bar i
// reached and at what price, the zone entries on bar i's close, the long
// and short position flags, and the greying of add-on stops (BL, AO, AC)
// on a side without a fill. Runs right after the row mark; raises the run's
// fill flags.
#pragma once

#include "chart/signal_table.h"
#include "signals/engine_inputs.h"

namespace hv {

// Zone buy at bar j: bars j-1 and j green, Close(j) above Close(j-1) and
// above Jaw(j-1). Zone sell: the red mirror. REQUIRES: j >= 2.
bool zoneBuyAt(const EngineInputs& in, int j);
bool zoneSellAt(const EngineInputs& in, int j);

// What the fills of bar i read from the bars alone (REQUIRES: i >= 3): the
// zone entries at bar i, and at bar i after a zone entry at bar i-1 (that
// one also needs the previous row's position flag).
struct FillInputs {
  bool zoneBuy = false, zoneSell = false;
  bool zoneBuyAgain = false, zoneSellAgain = false;
};
FillInputs fillInputs(const EngineInputs& in, int i);

// REQUIRES: 3 <= i; rows i-1 and i of `table` exist.
void fillRow(const EngineInputs& in, SignalTable& table, int i, RunState& run);
// The same with the inputs computed ahead.
void fillRowFrom(const EngineInputs& in, SignalTable& table, int i, RunState& run, const FillInputs& pre);
// The same on the cells of rows i-1 (`prev`) and i (`row`).
inline void fillRowFrom(const EngineInputs& in, const int32_t* prev, int32_t* row, int i, RunState& run,
                        const FillInputs& pre) {
  constexpr int kBuyStops[] = {sigcol::FPlus, sigcol::BLPlus, sigcol::AOPlus, sigcol::ACPlus};
  constexpr int kSellStops[] = {sigcol::FMinus, sigcol::BLMinus, sigcol::AOMinus, sigcol::ACMinus};
  // Fill columns in the order of the stops above.
  constexpr int kBuyFills[] = {sigcol::FPlusFill, sigcol::BLPlusFill, sigcol::AOPlusFill, sigcol::ACPlusFill};
  constexpr int kSellFills[] = {sigcol::FMinusFill, sigcol::BLMinusFill, sigcol::AOMinusFill, sigcol::ACMinusFill};
  const int32_t open = in.bars.open[i], high = in.bars.high[i], low = in.bars.low[i], close = in.bars.close[i];

  // A stop of bar i-1 fills at its price, or at the open when the bar opened
  // beyond it; any fill or zone entry raises the side's fill flag.
  bool longFill = run.longFillFlag | pre.zoneBuy;
  for (int k = 0; k < 4; ++k) {
    const int32_t s = prev[kBuyStops[k]];
    const bool hit = (s > 0) & (high >= s);
    longFill |= hit;
    int32_t& cell = row[kBuyFills[k]];
    cell = hit ? (open >= s ? open : s) : cell;
  }
  run.longFillFlag = longFill;
  bool shortFill = run.shortFillFlag;
  if (in.on.shorts) {
    shortFill |= pre.zoneSell;
    for (int k = 0; k < 4; ++k) {
      const int32_t s = prev[kSellStops[k]];
      const bool hit = (s > 0) & (low <= s);
      shortFill |= hit;
      int32_t& cell = row[kSellFills[k]];
      cell = hit ? (open <= s ? open : s) : cell;
    }
    run.shortFillFlag = shortFill;
  }
  row[sigcol::LongPosition] = longFill ? -1 : 0;
  row[sigcol::ShortPosition] = shortFill ? -1 : 0;

  // With no position on a side, its add-on stops stay active only at or
  // beyond that side's fractal stop (and never without one).
  if (!longFill) {
    const int32_t fractal = row[sigcol::FPlus];
    const int64_t f = fractal < 0 ? -int64_t{fractal} : int64_t{fractal};
    for (int column : {sigcol::BLPlus, sigcol::AOPlus, sigcol::ACPlus}) {
      const int32_t cell = row[column];
      row[column] = (cell > 0) & ((fractal == 0) | (cell < f)) ? -cell : cell;
    }
  }
  if (!shortFill) {
    const int32_t fractal = row[sigcol::FMinus];
    const int64_t f = fractal < 0 ? -int64_t{fractal} : int64_t{fractal};
    for (int column : {sigcol::BLMinus, sigcol::AOMinus, sigcol::ACMinus}) {
      const int32_t cell = row[column];
      row[column] = (cell > 0) & ((fractal == 0) | (cell > f)) ? -cell : cell;
    }
  }

  if (pre.zoneBuy | (pre.zoneBuyAgain & (prev[sigcol::LongPosition] == -1))) row[sigcol::ZonePlusEntry] = close;
  if (pre.zoneSell | (pre.zoneSellAgain & (prev[sigcol::ShortPosition] == -1))) row[sigcol::ZoneMinusEntry] = close;
}

}  // namespace hv
