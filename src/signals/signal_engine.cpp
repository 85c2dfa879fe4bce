#include "signals/signal_engine.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <thread>

#include "chart/chart_document.h"
#include "platform/error_reporting.h"
#include "signals/engine_cache.h"
#include "signals/engine_inputs.h"
#include "signals/entry_stops.h"
#include "signals/exits.h"
#include "signals/fills.h"
#include "signals/row_colours.h"
#include "signals/stops_ahead.h"
#include "signals/trade_ledger.h"

namespace hv {

namespace {

constexpr const char* kTrace = "Chart: Sys_OV_CalcTrades";
// Rows from which a run derives its fractal tables.
constexpr int kFractalTablesFrom = 512;

// Every series the run reads must reach the bars it reads: the walks never
// go past them, so one check up front keeps the loop free of them.
void requireSizes(const ChartDocument& doc, int last) {
  const PriceSeries& b = doc.series;
  const IndicatorSeries& ind = doc.indicators;
  const size_t bars = static_cast<size_t>(doc.NumBars()) + 1;
  const size_t lines = static_cast<size_t>(last) + 2;     // bar i + 1
  const size_t fractals = static_cast<size_t>(last) - 1;  // bar i - 2
  bool ok = b.open.size() >= bars && b.high.size() >= bars && b.low.size() >= bars && b.close.size() >= bars &&
            b.volume.size() >= bars && ind.AO.size() >= bars && ind.AC.size() >= bars &&
            ind.Jaw.size() >= lines && ind.Teeth.size() >= lines && ind.Lips.size() >= lines &&
            ind.FracUp.size() >= fractals && ind.FracDn.size() >= fractals &&
            doc.signalTable.numBars() >= last;
  if (!ok) raise(err::SubscriptOutOfRange);
}

void balanceLineStops(const EngineInputs& in, SignalTable& table, int i, RunState& run, StopColumnBlocks& blocks) {
  const SignalSwitches& on = in.on;
  int32_t* row = table.row(i);
  if (on.balanceLines)
    if (auto s = balanceLineStop(in, table, Side::Long, i, run.blPlusReached, &blocks)) row[sigcol::BLPlus] = *s;
  if (on.balanceLines && on.shorts)
    if (auto s = balanceLineStop(in, table, Side::Short, i, run.blMinusReached, &blocks)) row[sigcol::BLMinus] = *s;
}

// The eight families in their order: F+, F-, BL+, BL-, AO+, AO-, AC+, AC-.
void entryStops(const EngineInputs& in, SignalTable& table, int i, RunState& run, StopColumnBlocks& blocks,
                FractalStopCursor (&fractals)[2]) {
  fractalStops(in, table.row(i), i, fractals);
  balanceLineStops(in, table, i, run, blocks);
  oscillatorStops(in, table.row(i), i);
}

class Run {
 public:
  explicit Run(ChartDocument& doc) : doc_(doc), marks_(doc.signalTable.engineMarks) {}
  ~Run() {
    if (colourer_.joinable()) colourer_.join();
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  void go() {
    const int n = doc_.NumBars();
    const int last = n >= 1 ? doc_.lastVisibleBar() : 0;
    if (last < 7) return;
    requireSizes(doc_, last);
    SignalTable& table = doc_.signalTable;
    // Rows 7..ledgerBar are computed and reconciled; walking them again
    // would change no cell and end in the position kept with them. The fill
    // flags and the reached bars start at 0 in every run, and rows computed
    // before raise nothing, so they are 0 at the first bar after them too.
    RunState run;
    int first = 7;
    if (marks_.ledgerBar >= 7) {
      first = marks_.ledgerBar + 1;
      run.position = marks_.ledgerPosition;
    }
    // Every row up to the last visible one is reconciled: nothing to read.
    if (first > last) return;
    // A long run colours the bars on a thread of their own while it derives
    // its tables, once it is known to compute a row.
    if (StopsAhead::worthIt(last - first + 1)) {
      int u = first;
      while (u <= last && table.rowComputed(u)) ++u;
      if (u <= last) {
        // Their storage comes from this thread's allocator pool, where the
        // chart's drawing reuses it.
        prepareColours();
        try {
          colourer_ = std::thread([this] {
            try {
              colourBarsNow();
            } catch (...) {
              colourFailed_ = std::current_exception();
            }
          });
        } catch (...) {
          // No thread: the first row computed colours them.
        }
      }
    }
    // A run of many rows searches the fractal flags through tables of its
    // own (the flags change with the last visible bar).
    const FractalWalkTables* fractals = nullptr;
    const auto fractalTables = [&] {
      if (last - first + 1 < kFractalTablesFrom) return;
      // Kept between runs so that their memory is not touched afresh each time.
      thread_local FractalWalkTables storage;
      buildFractalWalkTables(doc_.indicators, last - 2, storage);
      fractals = &storage;
    };
    if (!marks_.cacheCurrent || !marks_.cache || !marks_.cache->builtFor(doc_.series, doc_.TickSize)) {
      marks_.cacheCurrent = false;
      // Derived into the storage of the table's earlier data set unless
      // another table shares it; the fractal tables meanwhile.
      if (!marks_.cache || marks_.cache.use_count() > 1) marks_.cache = std::make_shared<SignalEngineCache>();
      buildSignalEngineCache(doc_.series, doc_.indicators, doc_.TickSize, *marks_.cache, fractalTables);
      marks_.cacheCurrent = true;
    }
    if (!fractals) fractalTables();
    const EngineInputs in{doc_.series, doc_.indicators, doc_.TickSize, readSignalSwitches(doc_.ppv), *marks_.cache,
                          fractals};
    // On a long run the families that need no earlier row are computed
    // ahead on more threads.
    std::optional<StopsAhead> ahead;
    if (in.cache.stopsFit && StopsAhead::worthIt(last - first + 1)) ahead.emplace(in, first, last);
    int i = first;
    rows(in, table, run, i, last, ahead ? &*ahead : nullptr);
    // Once every row of the table is reconciled no later run on it reads the
    // derived data, and the next table derives its own: its memory goes back
    // to the allocator for the chart's drawing to reuse.
    if (marks_.ledgerBar >= table.numBars()) {
      ahead.reset();
      marks_.cacheCurrent = false;
      marks_.cache.reset();
    }
  }

  // Rows i..last; i is left at the row that raised.
  void rows(const EngineInputs& in, SignalTable& table, RunState& state, int& i, int last, StopsAhead* ahead) {
    const SignalTable& cells = table;
    // The run state in this frame, where no write to a cell can change it:
    // it stays in registers from row to row. What a failed run leaves in it
    // is not read.
    RunState run = state;
    // Rows from..readyTo came ahead; row r's inputs are pre[r - from].
    int from = i, readyTo = i - 1;
    const RowAhead* pre = nullptr;
    for (; i <= last; ++i) {
      if (i + 16 <= last) {
        const int32_t* ahead16 = cells.row(i + 16);
        __builtin_prefetch(ahead16);
        __builtin_prefetch(ahead16 + 16);
        __builtin_prefetch(ahead16 + 26);
        if (i + 16 <= readyTo) __builtin_prefetch(pre + (i + 16 - from));
      }
      int32_t* row = table.row(i);
      if (row[sigcol::RowMark] == 0) {
        current_ = i;
        if (ahead && i > readyTo) {
          from = i;
          readyTo = ahead->readyThrough(i);
          if (readyTo >= i) pre = &ahead->inputs(i);
        }
        if (i <= readyTo) {
          // The other families, the AC state and their greying came ahead,
          // with what the rest of the row reads from the bars alone.
          const RowAhead& a = pre[i - from];
          a.writeCells(row);
          const int32_t* prev = cells.row(i - 1);
          balanceLineStopsFrom(in, cells, prev, row, i, a.bl, run, &blocks_);
          colourOnce();
          greyAgainstLines(in.ind, i, row, StopFamilies::BalanceLines);
          row[sigcol::RowMark] = -1;
          fillRowFrom(in, prev, row, i, run, a.fill);
          exitRowFrom(in, prev, row, i, a.exit);
        } else {
          RunState whole = run;
          wholeRow(in, table, i, whole);
          run = whole;
        }
        current_ = 0;
      }
      ledgerStep(row, run);
      marks_.ledgerBar = i;
      marks_.ledgerPosition = run.position;
    }
    state = run;
  }

  // Every part of row i on this thread: the rows of short runs, and rows
  // the threads could not compute ahead. Kept out of the loop above, which
  // runs the other way on long runs.
  [[gnu::noinline]] void wholeRow(const EngineInputs& in, SignalTable& table, int i, RunState& run) {
    int32_t* row = table.row(i);
    entryStops(in, table, i, run, blocks_, fractals_);
    row[sigcol::ACState] = acStateCode(in.ind, i);
    colourOnce();
    greyAgainstLines(in.ind, i, row);
    row[sigcol::RowMark] = -1;
    fillRow(in, table, i, run);
    exitRow(in, table, i);
  }

  // After the run, whether it ended or failed.
  void finish(bool failed) {
    if (colourer_.joinable()) colourer_.join();
    // A row that failed half way is computed afresh by the next run.
    if (failed && current_ > 0) doc_.signalTable(sigcol::RowMark, current_) = 0;
    if (!coloured_) {
      doc_.barColours.recreate(doc_.NumBars());
      marks_.coloursCurrent = false;
    }
  }

 private:
  void colourOnce() {
    if (coloured_) return;
    if (colourer_.joinable()) {
      colourer_.join();
      if (colourFailed_) std::rethrow_exception(colourFailed_);
    } else {
      colourBarsNow();
    }
    coloured_ = true;
  }

  // Whether the bars already have the colours of the current settings; when
  // not, re-creates them.
  bool prepareColours() {
    const BarColourSet set = readBarColourSet(doc_.ppv);
    const int32_t key[5] = {set.bullish, set.neutral, set.bearish, set.squat, set.squatOn ? 1 : 0};
    BarColours& colours = doc_.barColours;
    const bool current = marks_.coloursCurrent && std::equal(key, key + 5, marks_.coloursKey) &&
                         colours.numBars() == doc_.NumBars();
    if (!current && !recreated_) {
      marks_.coloursCurrent = false;
      colours.recreate(doc_.NumBars());
      recreated_ = true;
    }
    return current;
  }

  void colourBarsNow() {
    const BarColourSet set = readBarColourSet(doc_.ppv);
    const int32_t key[5] = {set.bullish, set.neutral, set.bearish, set.squat, set.squatOn ? 1 : 0};
    BarColours& colours = doc_.barColours;
    if (!prepareColours()) {
      colourBars(doc_.series, doc_.indicators, set, colours);
      std::copy(key, key + 5, marks_.coloursKey);
      marks_.coloursCurrent = true;
    }
  }

  ChartDocument& doc_;
  SignalTable::EngineMarks& marks_;
  // The BL columns' blocks of the rows this run has finished.
  StopColumnBlocks blocks_;
  // The fractal family of the rows this thread computes one after another.
  FractalStopCursor fractals_[2];
  bool coloured_ = false;
  bool recreated_ = false;  // the colours were re-created for this run
  // Colours the bars ahead of the first computed row; joined there.
  std::thread colourer_;
  std::exception_ptr colourFailed_;
  int current_ = 0;  // the row being computed, 0 between rows
};

}  // namespace

void Sys_OV_CalcTrades(ChartDocument& doc) {
  int error = 0;
  Run run(doc);
  try {
    run.go();
  } catch (...) {
    error = currentErrorNumber();
  }
  try {
    run.finish(error != 0);
  } catch (...) {
    if (error == 0) error = currentErrorNumber();
  }
  if (error == 0) return;
  SignalTable::EngineMarks& marks = doc.signalTable.engineMarks;
  if (error == err::Overflow) {
    // The same bars overflow again on every scroll: tell the user once.
    if (marks.overflowReported) return;
    marks.overflowReported = true;
  }
  ReportUnexpectedError(kTrace, error);
}

}  // namespace hv
