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

}  // namespace hv
