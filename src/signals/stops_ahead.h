// The entry stops of the fractal, AO and AC families computed ahead of the
// engine's run on more threads, each taking every few blocks of rows, with
// the row's AC state and the greying of those six stops against the lines.
// They read only the bars, the indicators and the engine cache, and write
// only their own columns; the balance-line family and everything after it
// in a row read earlier rows and the run state, and stay on the run's
// thread. The run asks for each row before it computes the rest of it.
//
// Used only when no stop price can leave the 32-bit range (the cache's
// stopsFit): the six families then raise nothing, so whether a family ran
// before or after another in a row changes no cell and no error.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

#include "chart/signal_table.h"
#include "signals/engine_inputs.h"
#include "signals/entry_stops.h"
#include "signals/exits.h"
#include "signals/fills.h"

namespace hv {

// The families of row i as their switches say: F+ and F-; AO+, AO-, AC+
// and AC-.
// `row` is row i's cells.
void fractalStops(const EngineInputs& in, int32_t* row, int i);
void oscillatorStops(const EngineInputs& in, int32_t* row, int i);

// What the run's thread reads of a row computed ahead.
struct RowAhead {
  BalanceLineCandidate bl[2];  // buy, sell
  FillInputs fill;
  ExitInputs exit;
};

class StopsAhead {
 public:
  // Starts on the uncomputed rows first..last. REQUIRES: in.cache.stopsFit;
  // the table and inputs stay as they are until stop().
  StopsAhead(const EngineInputs& in, SignalTable& table, int first, int last);
  ~StopsAhead();
  StopsAhead(const StopsAhead&) = delete;
  StopsAhead& operator=(const StopsAhead&) = delete;

  // Worth a second thread: the run computes this many rows or more, and the
  // machine has a second processor.
  static bool worthIt(int rows);
  // For tests: true makes every run compute its rows one by one on its own
  // thread, as short runs do (the two give the same cells).
  static void useRowByRowRuns(bool on);

  // Waits until row i has its six stops (greyed against the lines) and its
  // AC state. False when the thread could not
  // compute them (the caller computes every family of the row itself).
  bool ready(int i);
  // The same for the rows of row i's block from i on: waits as ready(i)
  // does, and gives the last row r of the block such that rows i..r are
  // ready (i - 1 when row i is not).
  int readyThrough(int i);
  // After ready(i) gave true: the rest of row i's inputs (the balance-line
  // candidates as their switches say, left empty when off). Kept for the
  // last few blocks the run asked for only; the rows of a block lie one
  // after another.
  const RowAhead& inputs(int i) const { return ring_[slot(i)]; }

  // Ends the thread early and waits for it. After a failed run: clears the
  // six columns of the rows after `reached` that are still unmarked (the
  // run never reached them, so they hold nothing).
  void abandon(int reached);

 private:
  static constexpr int kMostThreads = 6;
  void work(int t);
  void join();
  int threadOf(int i) const;
  size_t slot(int i) const {
    const int k = i - first_;
    return static_cast<size_t>((k / kBlock) % ringBlocks_) * kBlock + static_cast<size_t>(k % kBlock);
  }
  static constexpr int kBlock = 2048;  // rows published at a time: the run waits for a block, not a row


  const EngineInputs& in_;
  SignalTable& table_;
  const int first_, last_;
  int threads_ = 0;
  // Per thread: its blocks' rows up to done_ are finished; the row at which
  // it stopped on an error (0 none).
  std::atomic<int> done_[kMostThreads];
  std::atomic<int> failedAt_[kMostThreads];
  std::atomic<bool> cancel_{false};
  // The blocks the threads may fill before the run has finished with the
  // earlier ones: the run has finished blocks below consumed_.
  int ringBlocks_ = 0;
  std::vector<RowAhead> ring_;
  std::atomic<int> consumed_{0};
  int known_[kMostThreads] = {};  // done_ as the run last read it
  std::thread thread_[kMostThreads];
};

}  // namespace hv
