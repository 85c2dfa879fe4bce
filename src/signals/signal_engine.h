// The signal engine: turns a chart's bars and indicators into its
// SignalTable rows and BarColours. The program installs it as the chart
// document's engine (installSignalEngine).
//
// A run computes every uncomputed row from bar 7 to the last visible bar
// (entry stops, AC state, bar colours, greying, row mark, fills, zone
// entries, exits) and takes each bar from 7 to it through the trade ledger.
// Rows once computed are kept. The ledger is idempotent over reconciled
// rows, so a run resumes it after the last bar an earlier run reconciled on
// the same table, with the position held there: the cells come out as a
// walk from bar 7 would leave them.
//
// BarColours is re-created by every run: computed at the first row the run
// computes (kept as they are when an earlier run on the same table already
// coloured the bars with the same colour settings), all zero when the run
// computes no row.
//
// The run never yields to the event loop, so nothing can re-create the
// table or the series under it. A long run computes its fractal, AO and AC
// stops ahead on more threads (stops_ahead.h); the cells are those of
// the row-by-row order. A run-time error ends the run with the
// trace "Chart: Sys_OV_CalcTrades"; the row being computed stays unmarked.
// An overflow (a stop price beyond the 32-bit range) is reported once per
// table, not on every later run that meets it again.
#pragma once

#include "chart/chart_document.h"

namespace hv {

void Sys_OV_CalcTrades(ChartDocument& doc);

}  // namespace hv
