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

}  // namespace hv
