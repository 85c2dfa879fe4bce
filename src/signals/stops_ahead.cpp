#include "signals/stops_ahead.h"

#include <algorithm>

#include "signals/entry_stops.h"
#include "signals/row_colours.h"

namespace hv {

namespace {

constexpr int kLeastRows = 20000;

constexpr int kColumns[] = {sigcol::FPlus,   sigcol::FMinus,  sigcol::AOPlus, sigcol::AOMinus,
                            sigcol::ACPlus,  sigcol::ACMinus, sigcol::ACState};

std::atomic<bool> gRowByRow{false};

}  // namespace

void fractalStops(const EngineInputs& in, int32_t* row, int i) {
  const SignalSwitches& on = in.on;
  if (on.fractals) row[sigcol::FPlus] = fractalStop(in, Side::Long, i);
  if (on.fractals && on.shorts) row[sigcol::FMinus] = fractalStop(in, Side::Short, i);
}

void oscillatorStops(const EngineInputs& in, int32_t* row, int i) {
  const SignalSwitches& on = in.on;
  if (on.ao) row[sigcol::AOPlus] = aoStop(in, Side::Long, i);
  if (on.ao && on.shorts) row[sigcol::AOMinus] = aoStop(in, Side::Short, i);
  if (on.ac)
    if (auto s = acStop(in, Side::Long, i)) row[sigcol::ACPlus] = *s;
  if (on.ac && on.shorts)
    if (auto s = acStop(in, Side::Short, i)) row[sigcol::ACMinus] = *s;
}

bool StopsAhead::worthIt(int rows) {
  return rows >= kLeastRows && std::thread::hardware_concurrency() > 1 && !gRowByRow.load(std::memory_order_relaxed);
}

void StopsAhead::useRowByRowRuns(bool on) { gRowByRow.store(on, std::memory_order_relaxed); }

StopsAhead::StopsAhead(const EngineInputs& in, SignalTable& table, int first, int last)
    : in_(in), table_(table), first_(first), last_(last) {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  threads_ = std::clamp(cores - 1, 1, kMostThreads);
  // The threads' share of a row's work is about three times the run's own:
  // up to six of them keep ahead of the run. Room for eight blocks a
  // thread: a thread the machine has kept waiting for a processor still
  // finds its next block free when it runs again, so that the run rarely
  // waits for it (about 4 MB with six threads).
  ringBlocks_ = 8 * threads_;
  ring_.resize(static_cast<size_t>(ringBlocks_) * kBlock);
  for (int t = 0; t < threads_; ++t) {
    done_[t].store(first - 1, std::memory_order_relaxed);
    failedAt_[t].store(0, std::memory_order_relaxed);
  }
  for (int t = 0; t < threads_; ++t) {
    try {
      thread_[t] = std::thread([this, t] { work(t); });
    } catch (...) {
      // No thread: the run computes that thread's rows itself.
      failedAt_[t].store(first_, std::memory_order_relaxed);
      done_[t].store(last_, std::memory_order_release);
    }
  }
}

StopsAhead::~StopsAhead() {
  cancel_.store(true, std::memory_order_relaxed);
  consumed_.store(last_ + 1, std::memory_order_release);  // no block waits for the run any more
  consumed_.notify_all();
  join();
}

void StopsAhead::join() {
  for (int t = 0; t < threads_; ++t)
    if (thread_[t].joinable()) thread_[t].join();
}

int StopsAhead::threadOf(int i) const { return ((i - first_) / kBlock) % threads_; }

void StopsAhead::work(int t) {
  int r = first_ + t * kBlock;
  const SignalSwitches& on = in_.on;
  try {
    while (r <= last_ && !cancel_.load(std::memory_order_relaxed)) {
      const int end = std::min(last_, r + kBlock - 1);
      // Its slots in the ring are free once the run has finished the block
      // that held them before.
      const int block = (r - first_) / kBlock;
      for (int c = consumed_.load(std::memory_order_acquire); c <= block - ringBlocks_;
           c = consumed_.load(std::memory_order_acquire))
        consumed_.wait(c, std::memory_order_acquire);
      // A row is marked only by the run, after it has asked for the row.
      RowAhead* const slots = &ring_[slot(r)];  // the block's slots lie one after another
      const int blockFirst = r;
      for (; r <= end; ++r)
        if (!table_.rowComputed(r)) {
          int32_t* row = table_.rowUncounted(r);
          fractalStops(in_, row, r);
          oscillatorStops(in_, row, r);
          row[sigcol::ACState] = acStateCode(in_.ind, r);
          greyAgainstLines(in_.ind, r, row, StopFamilies::AllButBalanceLines);
          RowAhead& a = slots[r - blockFirst];
          if (r > 7 && on.balanceLines) a.bl[0] = balanceLineCandidate(in_, Side::Long, r);
          if (r > 7 && on.balanceLines && on.shorts) a.bl[1] = balanceLineCandidate(in_, Side::Short, r);
          a.fill = fillInputs(in_, r);
          a.exit = exitInputs(in_, row, r);
        }
      done_[t].store(end, std::memory_order_release);
      done_[t].notify_one();
      r = end + 1 + (threads_ - 1) * kBlock;
    }
    return;
  } catch (...) {
    failedAt_[t].store(r, std::memory_order_relaxed);
  }
  done_[t].store(last_, std::memory_order_release);
  done_[t].notify_one();
}

bool StopsAhead::ready(int i) { return readyThrough(i) >= i; }

int StopsAhead::readyThrough(int i) {
  // Every block before row i's is finished: its slots may be filled again.
  const int block = (i - first_) / kBlock;
  if (consumed_.load(std::memory_order_relaxed) < block) {
    consumed_.store(block, std::memory_order_release);
    consumed_.notify_all();
  }
  const int t = threadOf(i);
  while (known_[t] < i) {
    const int d = done_[t].load(std::memory_order_acquire);
    if (d >= i) {
      known_[t] = d;
      break;
    }
    done_[t].wait(d, std::memory_order_acquire);
  }
  const int end = std::min(last_, first_ + (block + 1) * kBlock - 1);
  const int failed = failedAt_[t].load(std::memory_order_relaxed);
  return failed == 0 ? end : std::min(end, failed - 1);
}

void StopsAhead::abandon(int reached) {
  cancel_.store(true, std::memory_order_relaxed);
  consumed_.store(last_ + 1, std::memory_order_release);
  consumed_.notify_all();
  join();
  int done = first_ - 1;
  for (int t = 0; t < threads_; ++t) done = std::max(done, done_[t].load(std::memory_order_acquire));
  const int written = std::min(last_, done + threads_ * kBlock);
  for (int r = std::max(reached + 1, first_); r <= written; ++r) {
    if (table_.rowComputed(r)) continue;
    int32_t* row = table_.row(r);
    for (int c : kColumns) row[c] = 0;
  }
}

}  // namespace hv
