// The trade ledger step of bar i: follows the simulated position (flat, long
// or short) and reconciles the bar's fills and exits with it. A fill of the
// side the position does not allow is removed; an exit survives only where
// it closed a position or same-bar fills. A non-zero exit cell lowers that
// side's fill flag. Reconciling a bar a second time changes nothing, and
// walking reconciled bars again follows the same positions.
#pragma once

#include "signals/engine_inputs.h"

namespace hv {

// row: the 27 cells of bar i.
void ledgerStep(int32_t* row, RunState& run);

}  // namespace hv
