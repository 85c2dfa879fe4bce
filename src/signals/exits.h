// The signal engine's exit prices of bar i: column 22, the price at which a
// long position would close during the bar (the highest candidate), and
// column 23 for a short position (the lowest). Red-line exits always run
// (the short side's on the current bar only with shorts on), the five-bar,
// opposite-direction and green-line exits with their switches. The trade
// ledger afterwards keeps only the exits that closed a position.
#pragma once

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

}  // namespace hv
