// The signal engine's exit prices of bar i: column 22, the price at which a
// long position would close during the bar (the highest candidate), and
// column 23 for a short position (the lowest). Red-line exits always run
// (the short side's on the current bar only with shorts on), the five-bar,
// opposite-direction and green-line exits with their switches. The trade
// ledger afterwards keeps only the exits that closed a position.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "chart/signal_table.h"
#include "signals/engine_inputs.h"

namespace hv {

// REQUIRES: i >= 6; rows i-1 and i exist; lines hold i. A price one tick
// beyond a bar outside the 32-bit range raises error 6.
void exitRow(const EngineInputs& in, SignalTable& table, int i);

// The same in two parts, for runs where no price one tick beyond a bar can
// leave the 32-bit range (the cache's stopsFit): what reads no earlier row,
// computed ahead from the exit cells row i holds before the run reaches it,
// and the rest. The long exit is the highest offer, so the opposite-
// direction offer can come last; the short side keeps its order.
struct ExitInputs {
  int32_t longExit = 0;   // every long offer but the opposite-direction one
  int32_t shortExit = 0;  // the short side up to its opposite-direction offer
  bool shortClose = false;  // the short side's later offers of the close
};
ExitInputs exitInputs(const EngineInputs& in, const int32_t* row, int i);
void exitRowFrom(const EngineInputs& in, SignalTable& table, int i, const ExitInputs& pre);

// The opposite-direction exit of a long position: the highest greyed sell
// stop of the previous bar (`prev`, row i-1), moved a tick under that bar's
// low when it is not below it, where this bar reaches it (at the open when
// it opens beyond). None when no stop is greyed or the bar does not reach it.
inline std::optional<int32_t> oppositeLongExit(const EngineInputs& in, const int32_t* prev, int i) {
  const auto& b = in.bars;
  int64_t l = 0;
  for (int column : {sigcol::FMinus, sigcol::AOMinus, sigcol::ACMinus}) {
    const int64_t greyed = -int64_t{prev[column]};
    l = greyed > l ? greyed : l;
  }
  if (l >= b.low[i - 1]) l = checkedPrice(int64_t{b.low[i - 1]} - in.tick);
  if (b.low[i] > l) l = 0;
  if (l <= 0) return std::nullopt;
  return b.open[i] < l ? b.open[i] : static_cast<int32_t>(l);
}

// The same for a short position: the lowest greyed buy stop, a tick over
// the previous bar's high when it is not above it.
inline std::optional<int32_t> oppositeShortExit(const EngineInputs& in, const int32_t* prev, int i) {
  const auto& b = in.bars;
  int64_t l = 0;
  for (int column : {sigcol::FPlus, sigcol::AOPlus, sigcol::ACPlus}) {
    const int64_t greyed = -int64_t{prev[column]};
    l = greyed > 0 && (l == 0 || greyed < l) ? greyed : l;
  }
  if (l > 0 && l <= b.high[i - 1]) l = checkedPrice(int64_t{b.high[i - 1]} + in.tick);
  if (b.high[i] < l) l = 0;
  if (l <= 0) return std::nullopt;
  return b.open[i] > l ? b.open[i] : static_cast<int32_t>(l);
}

// exitRowFrom on the cells of rows i-1 (`prev`) and i (`row`).
inline void exitRowFrom(const EngineInputs& in, const int32_t* prev, int32_t* row, int i, const ExitInputs& pre) {
  int32_t longExit = pre.longExit;
  if (in.on.opposite)
    if (const std::optional<int32_t> p = oppositeLongExit(in, prev, i)) longExit = std::max(longExit, *p);
  row[sigcol::LongExit] = longExit;

  int32_t shortExit = pre.shortExit;
  if (in.on.shorts) {
    const auto offerShort = [&shortExit](int32_t p) { shortExit = shortExit == 0 || p < shortExit ? p : shortExit; };
    if (in.on.opposite)
      if (const std::optional<int32_t> p = oppositeShortExit(in, prev, i)) offerShort(*p);
    // Offering the close a second time changes nothing.
    if (pre.shortClose) offerShort(in.bars.close[i]);
  }
  row[sigcol::ShortExit] = shortExit;
}

}  // namespace hv
