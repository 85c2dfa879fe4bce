/*
 * Puts one signal-table row through ledgerStep from a chosen starting position and checks what is
 * left: the position, the fill and exit cells and the two fill flags. A table of cases gives the
 * row before and after. The resulting row is then stepped again from the same starting position,
 * which must change neither a cell nor the final position.
 */
#include "signals/trade_ledger.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "chart/signal_table.h"

namespace hv {
namespace {

TEST(TradeLedger, Cases) {
  using Cells = std::map<int, int32_t>;
  struct Case {
    std::string name;
    // 1 is long, 0 flat and -1 short.
    int position;
    Cells cells;
    int positionAfter;
    Cells after;  // every fill and exit cell not named here ends 0
  };
  using namespace sigcol;
  const Case cases[] = {
      {"flat, long and short fills: long wins", 0, {{FPlusFill, 100}, {FMinusFill, 90}, {ShortExit, 95}}, 1,
       {{FPlusFill, 100}}},
      {"long, exit and a fill on the bar", 1, {{LongExit, 150}, {BLPlusFill, 155}}, 0,
       {{LongExit, 150}, {BLPlusFill, 155}}},
      {"long, a short exit and a short fill", 1, {{ShortExit, 140}, {AOMinusFill, 130}}, 1, {}},
      {"flat, an exit without a fill", 0, {{LongExit, 150}, {ShortExit, 160}}, 0, {}},
      {"flat, fill and exit on one bar", 0, {{AOPlusFill, 120}, {LongExit, 110}, {ShortExit, 130}}, 0,
       {{AOPlusFill, 120}, {LongExit, 110}}},
      {"flat, a zone entry opens a position", 0, {{ZonePlusEntry, 120}}, 1, {{ZonePlusEntry, 120}}},
      {"short, long fills removed, short exit taken", -1,
       {{FPlusFill, 100}, {ZonePlusEntry, 101}, {LongExit, 99}, {ShortExit, 90}}, 0, {{ShortExit, 90}}},
      {"short, no exit", -1, {{ACMinusFill, 80}}, -1, {{ACMinusFill, 80}}},
      {"flat, short fill and a long exit", 0, {{BLMinusFill, 90}, {LongExit, 95}}, -1, {{BLMinusFill, 90}}},
      {"flat, short fill and exit on one bar", 0, {{ZoneMinusEntry, 90}, {ShortExit, 95}}, 0,
       {{ZoneMinusEntry, 90}, {ShortExit, 95}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignalTable table(1);
    int32_t* row = table.row(1);
    for (auto [column, value] : c.cells) row[column] = value;
    RunState run;
    run.position = c.position;
    // Both flags start raised so that lowering shows. In the first case ShortExit 95 must lower
    // shortFillFlag although the cell itself ends 0.
    run.longFillFlag = run.shortFillFlag = true;
    ledgerStep(row, run);
    EXPECT_EQ(run.position, c.positionAfter);
    // Walks the column numbers, not the expected cells, so a cell that should have been cleared is
    // caught too, such as FMinusFill 90 in the first case.
    for (int column = FPlusFill; column <= ShortExit; ++column) {
      const auto it = c.after.find(column);
      EXPECT_EQ(row[column], it == c.after.end() ? 0 : it->second) << "column " << column;
    }
    // A non-zero exit cell, as met, lowers its side's fill flag.
    EXPECT_EQ(run.longFillFlag, !c.cells.contains(LongExit));
    EXPECT_EQ(run.shortFillFlag, !c.cells.contains(ShortExit));
    // Reconciled cells reconcile to themselves, along the same positions.
    std::vector<int32_t> once(row, row + SignalTable::kColumns);
    // Only the row and the starting position carry over from the first step.
    RunState again;
    again.position = c.position;
    ledgerStep(row, again);
    EXPECT_EQ(std::vector<int32_t>(row, row + SignalTable::kColumns), once);
    EXPECT_EQ(again.position, c.positionAfter);
  }
}

}  // namespace
}  // namespace hv
