// The entry stops of the fractal, AO and AC families computed ahead of the
// engine's run on more threads, each taking the next block of rows, with
// the row's AC state and the greying of those six stops against the lines.
// They read only the bars, the indicators and the engine cache, and hand
// their cells to the run beside the rest of the row's inputs: the table's
// rows are written by the run's thread alone, so that it never reads a
// row another processor has just written (a transfer between processors'
// caches on every row, which took the run more time than the row's work).
// The balance-line family and everything after it in a row read earlier
// rows and the run state, and stay on the run's thread. The run asks for
// each row before it computes the rest of it.
//
// Used only when no stop price can leave the 32-bit range (the cache's
// stopsFit): the six families then raise nothing, so whether a family ran
// before or after another in a row changes no cell and no error.
#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "base/route_switch.h"
#include "chart/signal_table.h"
#include "signals/engine_inputs.h"
#include "signals/entry_stops.h"
#include "signals/exits.h"
#include "signals/fills.h"

namespace hv {

// The families of row i as their switches say: F+ and F-, for rows taken
// one after another with a cursor for each side (buy, sell); AO+, AO-, AC+
// and AC-.
// `row` is row i's cells.
void fractalStops(const EngineInputs& in, int32_t* row, int i, FractalStopCursor (&sides)[2]);
void oscillatorStops(const EngineInputs& in, int32_t* row, int i);

// What the run's thread reads of a row computed ahead.
struct RowAhead {
  // F+, F-, AO+, AO-, AC+, AC- greyed against the lines, and the AC state.
  int32_t cells[7];
  BalanceLineCandidate bl[2];  // buy, sell
  FillInputs fill;
  ExitInputs exit;

  // Writes the cells into their columns of the row.
  void writeCells(int32_t* row) const {
    for (int k = 0; k < 7; ++k) row[kColumns[k]] = cells[k];
  }
  static constexpr int kColumns[7] = {sigcol::FPlus,  sigcol::FMinus,  sigcol::AOPlus, sigcol::AOMinus,
                                      sigcol::ACPlus, sigcol::ACMinus, sigcol::ACState};
};

class StopsAhead {
 public:
  // Starts on rows first..last. REQUIRES: in.cache.stopsFit; the inputs
  // stay as they are until the object is destroyed, which ends the threads
  // early when the run has not asked for every row.
  StopsAhead(const EngineInputs& in, int first, int last);
  ~StopsAhead();
  StopsAhead(const StopsAhead&) = delete;
  StopsAhead& operator=(const StopsAhead&) = delete;

  // Worth more threads: the run computes this many rows or more, and the
  // machine has a second processor.
  static bool worthIt(int rows);
  // For tests: true makes every run compute its rows one by one on its own
  // thread, as short runs do (the two give the same cells).
  static RouteSwitch<bool>& rowByRowRuns();

  // Waits until row i has its six stops (greyed against the lines) and its
  // AC state, and gives the last row r of row i's block such that rows i..r
  // have them (i - 1 when row i has not: the threads could not compute it,
  // and the caller computes every family of the row itself). While the
  // block is not finished the caller's thread computes later blocks that no
  // thread has taken, rather than wait.
  int readyThrough(int i);
  bool ready(int i) { return readyThrough(i) >= i; }
  // After ready(i) gave true: row i's cells and the rest of its inputs
  // (the balance-line candidates as their switches say, left empty when
  // off), for an uncomputed row. Kept for the last few blocks the run asked
  // for only; the rows of a block lie one after another.
  const RowAhead& inputs(int i) const { return ring_[slot(i)]; }

 private:
  static constexpr int kMostThreads = 6;
  static constexpr int kBlock = 1024;  // rows taken at a time: the run waits for a block, not a row
  int blockOf(int i) const { return (i - first_) / kBlock; }
  size_t slot(int i) const {
    const int k = i - first_;
    return static_cast<size_t>((k / kBlock) % ringBlocks_) * kBlock + static_cast<size_t>(k % kBlock);
  }
  void work();
  // Takes the next block when its slots are free (below `limit`, a block
  // the run has not finished yet cannot be overwritten) and computes it;
  // false when there is none to take.
  bool takeBlock(int limit);
  void computeBlock(int block);
  void join();

  const EngineInputs& in_;
  const int first_, last_;
  const int blocks_;  // blocks 0..blocks_-1
  int threads_ = 0;
  std::atomic<bool> cancel_{false};
  // The next block to take; the threads and the run take blocks in order.
  std::atomic<int> next_{0};
  // Per block: 1 once finished; the row at which it stopped on an error (0
  // none): its rows from there on are not computed.
  std::unique_ptr<std::atomic<int>[]> done_;
  std::unique_ptr<std::atomic<int>[]> failedAt_;
  // The blocks that may be filled before the run has finished with the
  // earlier ones: the run has finished blocks below consumed_.
  int ringBlocks_ = 0;
  std::vector<RowAhead> ring_;
  std::atomic<int> consumed_{0};
  // The threads waiting for room are woken when the run has finished a
  // sixth of the ring since the last wake-up, not after every block: each
  // wake-up is a system call on the run's thread, and every waiting thread
  // wakes.
  int wakeEvery_ = 1;
  int wokenAt_ = 0;  // consumed_ at the last wake-up (the run's thread only)
  std::thread thread_[kMostThreads];
};

}  // namespace hv
