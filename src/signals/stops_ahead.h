// The entry stops of the fractal, AO and AC families computed ahead of the
// engine's run on a second thread. Those six families read only the bars,
// the indicators and the engine cache, and write only their own columns; the
// balance-line family and everything after it in a row read earlier rows and
// the run state, and stay on the run's thread. The run asks for each row
// before it computes the rest of it.
//
// Used only when no stop price can leave the 32-bit range (the cache's
// stopsFit): the six families then raise nothing, so whether a family ran
// before or after another in a row changes no cell and no error.
#pragma once

#include <atomic>
#include <thread>

#include "chart/signal_table.h"
#include "signals/engine_inputs.h"

namespace hv {

// The families of row i as their switches say: F+ and F-; AO+, AO-, AC+
// and AC-.
void fractalStops(const EngineInputs& in, SignalTable& table, int i);
void oscillatorStops(const EngineInputs& in, SignalTable& table, int i);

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

  // Waits until row i has its six stops. False when the thread could not
  // compute them (the caller computes every family of the row itself).
  bool ready(int i);

  // Ends the thread early and waits for it. After a failed run: clears the
  // six columns of the rows after `reached` that are still unmarked (the
  // run never reached them, so they hold nothing).
  void abandon(int reached);

 private:
  void work();
  void join();

  const EngineInputs& in_;
  SignalTable& table_;
  const int first_, last_;
  std::atomic<int> done_;       // rows first..done_ are finished
  std::atomic<int> failedAt_{0};  // the row at which the thread stopped on an error
  std::atomic<bool> cancel_{false};
  int known_ = 0;  // done_ as the run last read it
  std::thread thread_;
};

}  // namespace hv
