/*
 * Moves the position held in RunState through one bar and zeroes the fill and exit cells which
 * that position rules out. The position before the bar picks the branch, and the two closing tests
 * wipe an exit no branch marked as taken. The position carries over between calls, so bars must
 * come in order.
 */
#include "signals/trade_ledger.h"

#include "chart/signal_table.h"

namespace hv {

namespace {

bool anyFill(const int32_t* row, int first, int last) {
  for (int c = first; c <= last; ++c)
    if (row[c] > 0) return true;
  return false;
}

void clear(int32_t* row, int first, int last) {
  for (int c = first; c <= last; ++c) row[c] = 0;
}

}  // namespace

void ledgerStep(int32_t* row, RunState& run) {
  int32_t& longExit = row[sigcol::LongExit];
  int32_t& shortExit = row[sigcol::ShortExit];
  // Read before the branches, which may zero these cells: an exit lowers its side's flag even when
  // the ledger then removes it.
  if (longExit != 0) run.longFillFlag = false;
  if (shortExit != 0) run.shortFillFlag = false;
  bool longTaken = false, shortTaken = false;

  if (run.position == 1) {
    clear(row, sigcol::FMinusFill, sigcol::ZoneMinusEntry);
    shortExit = 0;
    // Long with an exit cell of 13050: the position becomes 0 and the cell stays. Short fills are
    // already cleared, so a bar never reverses the position.
    if (longExit != 0) {
      run.position = 0;
      longTaken = true;
    }
  } else if (run.position == -1) {
    clear(row, sigcol::FPlusFill, sigcol::ZonePlusEntry);
    longExit = 0;
    if (shortExit != 0) {
      run.position = 0;
      shortTaken = true;
    }
  } else if (anyFill(row, sigcol::FPlusFill, sigcol::ZonePlusEntry)) {
    // Long fills win over short fills on the same bar.
    clear(row, sigcol::FMinusFill, sigcol::ZoneMinusEntry);
    shortExit = 0;
    if (longExit != 0) longTaken = true;  // entered and left within the bar
    else run.position = 1;
  } else if (anyFill(row, sigcol::FMinusFill, sigcol::ZoneMinusEntry)) {
    longExit = 0;
    if (shortExit != 0) shortTaken = true;
    else run.position = -1;
  }
  if (!longTaken) longExit = 0;
  if (!shortTaken) shortExit = 0;
}

}  // namespace hv
