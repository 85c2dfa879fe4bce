// The eight entry-stop families of a bar i: four buy stops (F+, BL+, AO+,
// AC+) and their sell mirrors (F-, BL-, AO-, AC-). Each returns the price
// for its table column: a stop one tick beyond a reference price, 0 for no
// signal. The sell side mirrors the buy side (Low for High, AO and AC
// negated, the red zone for the green) except where noted below.
//
// Indices read: bars and AO/AC at 1..i, Jaw at 16..i, fractal flags at
// 3..i-2. A stop price outside the 32-bit range raises error 6.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/route_switch.h"
#include "chart/signal_table.h"
#include "signals/engine_inputs.h"

namespace hv {

enum class Side { Long, Short };

// F+ / F-: the newest valid fractal pair among the searches that pass over
// 4, 3, 2, 1 and 0 fractal bars (counted back from i-2), its stop one tick
// beyond the reference fractal, moved to a later fractal that is nearer the
// price, 0 once a bar up to i has traded through it. The buy side counts
// bars with either fractal toward the passed-over ones, the sell side only
// bars with a down fractal.
int32_t fractalStop(const EngineInputs& in, Side side, int i);

// fractalStop for rows taken one after another, on one side: the pair that
// decided the row before decides this row too unless bar i-2 is a bar the
// searches count (its own fractal, or on the buy side either fractal), and
// then only whether a bar up to i has traded through it changes. Used when
// no stop price can leave the 32-bit range (nothing raises) and the run has
// its fractal tables; otherwise it asks fractalStop.
class FractalStopCursor {
 public:
  int32_t operator()(const EngineInputs& in, Side side, int i);

 private:
  int row_ = -1;        // the row the kept pair decided
  bool found_ = false;  // a valid pair decided it (else no search found one)
  int32_t stop_ = 0;    // one tick beyond the pair's last fractal
  int takenAt_ = 0;     // the earliest bar that trades through it
};

// BL+ / BL-: first updates the reached bar from the previous bar's column
// (buy: High(i) + tick >= it, so a greyed value always counts; sell:
// Low(i) - tick <= it, so a greyed value never does). For i > 7 returns the
// stop one tick beyond a reference bar found by walks back along rising
// highs (falling lows) and the jaw, or 0; for i = 7 returns nothing.
// Reads columns 2 / 8 of earlier rows of `table`.
// `blocks` (optional) keeps, for one run, the nearest active stop of each
// block of finished rows of the BL columns, so the check of the stops
// between two bars reads blocks instead of every row.
class StopColumnBlocks;
std::optional<int32_t> balanceLineStop(const EngineInputs& in, const SignalTable& table, Side side, int i,
                                       int& reachedBar, StopColumnBlocks* blocks = nullptr);

class StopColumnBlocks {
 public:
  static constexpr int kRows = 64;
  // For side s (0 buy, 1 sell): the least mirrored price of the active
  // (positive) stops in rows block*kRows .. block*kRows + kRows - 1 of
  // `column`, computed once. REQUIRES: those rows are finished.
  int64_t least(const SignalTable& table, int column, int s, int block);

 private:
  std::vector<int64_t> least_[2];
  std::vector<uint8_t> known_[2];
};

// The balance-line stop in two parts: what reads neither earlier rows nor
// the reached bar, computed for a row i > 7 ahead of the run, and the rest,
// which gives the cells and the reached bar of balanceLineStop.
struct BalanceLineCandidate {
  int32_t stop = 0;     // 0: the stop is 0
  int32_t ref = 0;      // the reference bar: the stop is 0 when the reached bar is later
  int32_t checkTo = 0;  // above ref: the stop is 0 when rows ref+1..checkTo hold a nearer active stop
};
BalanceLineCandidate balanceLineCandidate(const EngineInputs& in, Side side, int i);
// Both balance-line stops of row i as their switches say, from their
// candidates (buy, sell).
void balanceLineStopsFrom(const EngineInputs& in, SignalTable& table, int i, const BalanceLineCandidate* cand,
                          RunState& run, StopColumnBlocks* blocks = nullptr);
// True when rows cand.ref+1 .. cand.checkTo of the side's column hold an
// active stop nearer the price than cand.stop.
bool nearerActiveStop(const EngineInputs& in, const SignalTable& table, Side side, const BalanceLineCandidate& cand,
                      StopColumnBlocks* blocks);
// Bar i reaches `previous`, the side's stop of row i-1 (buy: High(i) +
// tick at or above it; sell: Low(i) - tick at or below it): reachedBar
// becomes i.
inline void noteBalanceLineReached(const EngineInputs& in, Side side, int32_t previous, int i, int& reachedBar) {
  if (previous == 0) return;
  if (side == Side::Long ? checkedPrice(int64_t{in.bars.high[i]} + in.tick) >= previous
                         : checkedPrice(int64_t{in.bars.low[i]} - in.tick) <= previous)
    reachedBar = i;
}
// The candidate's stop once the run's state is known: 0 when a nearer
// active stop stands between its reference bar and checkTo, or when the
// reached bar is later than its reference bar.
inline int32_t confirmedBalanceLineStop(const EngineInputs& in, const SignalTable& table, Side side,
                                        const BalanceLineCandidate& cand, int reachedBar, StopColumnBlocks* blocks) {
  int32_t stop = cand.stop;
  if (stop != 0 && cand.checkTo > cand.ref && nearerActiveStop(in, table, side, cand, blocks)) stop = 0;
  return cand.ref < reachedBar ? 0 : stop;
}
// balanceLineStopsFrom on the cells of rows i-1 (`prev`) and i (`row`) of
// `table`, which the check for a nearer active stop reads.
inline void balanceLineStopsFrom(const EngineInputs& in, const SignalTable& table, const int32_t* prev, int32_t* row,
                                 int i, const BalanceLineCandidate* cand, RunState& run, StopColumnBlocks* blocks) {
  if (!in.on.balanceLines) return;
  noteBalanceLineReached(in, Side::Long, prev[sigcol::BLPlus], i, run.blPlusReached);
  if (i > 7) row[sigcol::BLPlus] = confirmedBalanceLineStop(in, table, Side::Long, cand[0], run.blPlusReached, blocks);
  if (!in.on.shorts) return;
  noteBalanceLineReached(in, Side::Short, prev[sigcol::BLMinus], i, run.blMinusReached);
  if (i > 7)
    row[sigcol::BLMinus] = confirmedBalanceLineStop(in, table, Side::Short, cand[1], run.blMinusReached, blocks);
}

// AO+ / AO-: saucer (buy from bar 37, sell from bar 38), twin troughs or
// peaks (from 37), zero-line cross (from 36); the stop is one tick beyond
// bar i's own extreme.
int32_t aoStop(const EngineInputs& in, Side side, int i);

// AC+ / AC-: three bars against the zero line (from 48), two bars with it
// (buy from 43, sell from 42), through zero (from 43). Nothing when no rule
// found a signal: the column is then left as it is.
std::optional<int32_t> acStop(const EngineInputs& in, Side side, int i);

// For tests: true makes every stop walk back bar by bar as the rules read,
// in place of the cache's nearest-bar tables (the two give the same cells).
// Read by the threads that compute stops ahead of the run.
RouteSwitch<bool>& plainWalks();

}  // namespace hv
