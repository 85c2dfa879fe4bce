// The trade ledger step of bar i: follows the simulated position (flat, long
// or short) and reconciles the bar's fills and exits with it. A fill of the
// side the position does not allow is removed; an exit survives only where
// it closed a position or same-bar fills. A non-zero exit cell lowers that
// side's fill flag. Reconciling a bar a second time changes nothing, and
// walking reconciled bars again follows the same positions.
#pragma once

#include "chart/signal_table.h"
#include "signals/engine_inputs.h"

namespace hv {

// row: the 27 cells of bar i.
inline void ledgerStep(int32_t* row, RunState& run) {
  const auto anyFill = [row](int first, int last) {
    bool any = false;
    for (int c = first; c <= last; ++c) any |= row[c] > 0;
    return any;
  };
  const auto clear = [row](int first, int last) {
    for (int c = first; c <= last; ++c) row[c] = 0;
  };
  int32_t& longExit = row[sigcol::LongExit];
  int32_t& shortExit = row[sigcol::ShortExit];
  if (longExit != 0) run.longFillFlag = false;
  if (shortExit != 0) run.shortFillFlag = false;
  bool longTaken = false, shortTaken = false;

  if (run.position == 1) {
    clear(sigcol::FMinusFill, sigcol::ZoneMinusEntry);
    shortExit = 0;
    if (longExit != 0) {
      run.position = 0;
      longTaken = true;
    }
  } else if (run.position == -1) {
    clear(sigcol::FPlusFill, sigcol::ZonePlusEntry);
    longExit = 0;
    if (shortExit != 0) {
      run.position = 0;
      shortTaken = true;
    }
  } else if (anyFill(sigcol::FPlusFill, sigcol::ZonePlusEntry)) {
    // Long fills win over short fills on the same bar.
    clear(sigcol::FMinusFill, sigcol::ZoneMinusEntry);
    shortExit = 0;
    if (longExit != 0) longTaken = true;  // entered and left within the bar
    else run.position = 1;
  } else if (anyFill(sigcol::FMinusFill, sigcol::ZoneMinusEntry)) {
    longExit = 0;
    if (shortExit != 0) shortTaken = true;
    else run.position = -1;
  }
  if (!longTaken) longExit = 0;
  if (!shortTaken) shortExit = 0;
}

}  // namespace hv
