#include "signals/stops_ahead.h"

#include <algorithm>

#include "signals/entry_stops.h"

namespace hv {

namespace {

// Rows published at a time: the run waits for a block, not a row.
constexpr int kBlock = 2048;
constexpr int kLeastRows = 20000;

constexpr int kColumns[] = {sigcol::FPlus, sigcol::FMinus, sigcol::AOPlus,
                            sigcol::AOMinus, sigcol::ACPlus, sigcol::ACMinus};

}  // namespace

void fractalStops(const EngineInputs& in, SignalTable& table, int i) {
  const SignalSwitches& on = in.on;
  int32_t* row = table.row(i);
  if (on.fractals) row[sigcol::FPlus] = fractalStop(in, Side::Long, i);
  if (on.fractals && on.shorts) row[sigcol::FMinus] = fractalStop(in, Side::Short, i);
}

void oscillatorStops(const EngineInputs& in, SignalTable& table, int i) {
  const SignalSwitches& on = in.on;
  int32_t* row = table.row(i);
  if (on.ao) row[sigcol::AOPlus] = aoStop(in, Side::Long, i);
  if (on.ao && on.shorts) row[sigcol::AOMinus] = aoStop(in, Side::Short, i);
  if (on.ac)
    if (auto s = acStop(in, Side::Long, i)) row[sigcol::ACPlus] = *s;
  if (on.ac && on.shorts)
    if (auto s = acStop(in, Side::Short, i)) row[sigcol::ACMinus] = *s;
}

bool StopsAhead::worthIt(int rows) { return rows >= kLeastRows && std::thread::hardware_concurrency() > 1; }

StopsAhead::StopsAhead(const EngineInputs& in, SignalTable& table, int first, int last)
    : in_(in), table_(table), first_(first), last_(last), done_(first - 1) {
  try {
    thread_ = std::thread([this] { work(); });
  } catch (...) {
    // No thread: the run computes every row itself.
    failedAt_.store(first_, std::memory_order_relaxed);
    done_.store(last_, std::memory_order_release);
  }
}

StopsAhead::~StopsAhead() {
  cancel_.store(true, std::memory_order_relaxed);
  join();
}

void StopsAhead::join() {
  if (thread_.joinable()) thread_.join();
}

void StopsAhead::work() {
  int r = first_;
  try {
    while (r <= last_ && !cancel_.load(std::memory_order_relaxed)) {
      const int end = std::min(last_, r + kBlock - 1);
      // A row is marked only by the run, after it has asked for the row.
      for (; r <= end; ++r)
        if (!table_.rowComputed(r)) {
          fractalStops(in_, table_, r);
          oscillatorStops(in_, table_, r);
        }
      done_.store(end, std::memory_order_release);
      done_.notify_one();
    }
    return;
  } catch (...) {
    failedAt_.store(r, std::memory_order_relaxed);
  }
  done_.store(last_, std::memory_order_release);
  done_.notify_one();
}

bool StopsAhead::ready(int i) {
  while (known_ < i) {
    const int d = done_.load(std::memory_order_acquire);
    if (d >= i) {
      known_ = d;
      break;
    }
    done_.wait(d, std::memory_order_acquire);
  }
  const int failed = failedAt_.load(std::memory_order_relaxed);
  return failed == 0 || i < failed;
}

void StopsAhead::abandon(int reached) {
  cancel_.store(true, std::memory_order_relaxed);
  join();
  const int written = std::min(last_, done_.load(std::memory_order_acquire) + kBlock);
  for (int r = std::max(reached + 1, first_); r <= written; ++r) {
    if (table_.rowComputed(r)) continue;
    int32_t* row = table_.row(r);
    for (int c : kColumns) row[c] = 0;
  }
}

}  // namespace hv
