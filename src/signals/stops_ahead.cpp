#include "signals/stops_ahead.h"

#include <algorithm>

#include "base/parallel_parts.h"
#include "signals/entry_stops.h"
#include "signals/row_colours.h"

namespace hv {

namespace {

constexpr int kLeastRows = 20000;

RouteSwitch<bool> gRowByRow{false};

}  // namespace

void fractalStops(const EngineInputs& in, int32_t* row, int i, FractalStopCursor (&sides)[2]) {
  const SignalSwitches& on = in.on;
  if (on.fractals) row[sigcol::FPlus] = sides[0](in, Side::Long, i);
  if (on.fractals && on.shorts) row[sigcol::FMinus] = sides[1](in, Side::Short, i);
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
  return rows >= kLeastRows && usableProcessors() > 1 && !gRowByRow.get();
}

RouteSwitch<bool>& StopsAhead::rowByRowRuns() { return gRowByRow; }

StopsAhead::StopsAhead(const EngineInputs& in, int first, int last)
    : in_(in), first_(first), last_(last), blocks_((last - first) / kBlock + 1) {
  threads_ = std::clamp(usableProcessors() - 1, 1, kMostThreads);
  // The threads' share of a row's work is about three times the run's own:
  // up to six of them keep ahead of the run. Room for eight blocks a
  // thread: a thread the machine has kept waiting for a processor finds the
  // next blocks free when it runs again, so that the run rarely waits (about
  // 2 MB with six threads).
  ringBlocks_ = 8 * threads_;
  wakeEvery_ = std::max(1, ringBlocks_ / 6);
  ring_.resize(static_cast<size_t>(ringBlocks_) * kBlock);
  done_.reset(new std::atomic<int>[static_cast<size_t>(blocks_)]);
  failedAt_.reset(new std::atomic<int>[static_cast<size_t>(blocks_)]);
  for (int b = 0; b < blocks_; ++b) {
    done_[b].store(0, std::memory_order_relaxed);
    failedAt_[b].store(0, std::memory_order_relaxed);
  }
  for (int t = 0; t < threads_; ++t) {
    try {
      thread_[t] = std::thread([this] { work(); });
    } catch (...) {
      // No thread: the run takes its blocks itself.
    }
  }
}

StopsAhead::~StopsAhead() {
  cancel_.store(true, std::memory_order_relaxed);
  consumed_.store(blocks_, std::memory_order_release);  // no block waits for the run any more
  consumed_.notify_all();
  join();
}

void StopsAhead::join() {
  for (int t = 0; t < threads_; ++t)
    if (thread_[t].joinable()) thread_[t].join();
}

void StopsAhead::work() {
  while (!cancel_.load(std::memory_order_relaxed)) {
    const int c = consumed_.load(std::memory_order_acquire);
    if (takeBlock(c + ringBlocks_)) continue;
    if (next_.load(std::memory_order_relaxed) >= blocks_) return;
    // The next block's slots still hold a block the run has not finished.
    consumed_.wait(c, std::memory_order_acquire);
  }
}

bool StopsAhead::takeBlock(int limit) {
  int b = next_.load(std::memory_order_relaxed);
  do {
    if (b >= blocks_ || b >= limit) return false;
  } while (!next_.compare_exchange_weak(b, b + 1, std::memory_order_relaxed));
  computeBlock(b);
  done_[b].store(1, std::memory_order_release);
  done_[b].notify_all();
  return true;
}

void StopsAhead::computeBlock(int block) {
  const SignalSwitches& on = in_.on;
  const int from = first_ + block * kBlock, to = std::min(last_, from + kBlock - 1);
  RowAhead* const slots = &ring_[slot(from)];  // the block's slots lie one after another
  int r = from;
  try {
    // Every row from zeros: an uncomputed row holds zeros, or what its
    // computation gives again (a row a failed run left half way). Rows the
    // run has computed already are skipped by the run.
    FractalStopCursor fractals[2];
    for (; r <= to; ++r) {
      int32_t row[SignalTable::kColumns] = {};
      fractalStops(in_, row, r, fractals);
      oscillatorStops(in_, row, r);
      row[sigcol::ACState] = acStateCode(in_.ind, r);
      greyAgainstLines(in_.ind, r, row, StopFamilies::AllButBalanceLines);
      RowAhead& a = slots[r - from];
      for (int k = 0; k < 7; ++k) a.cells[k] = row[RowAhead::kColumns[k]];
      if (r > 7 && on.balanceLines) a.bl[0] = balanceLineCandidate(in_, Side::Long, r);
      if (r > 7 && on.balanceLines && on.shorts) a.bl[1] = balanceLineCandidate(in_, Side::Short, r);
      a.fill = fillInputs(in_, r);
      a.exit = exitInputs(in_, row, r);
    }
  } catch (...) {
    failedAt_[block].store(r, std::memory_order_relaxed);
  }
}

int StopsAhead::readyThrough(int i) {
  // Every block before row i's is finished: its slots may be filled again.
  const int block = blockOf(i);
  if (consumed_.load(std::memory_order_relaxed) < block) {
    consumed_.store(block, std::memory_order_release);
    if (block - wokenAt_ >= wakeEvery_) {
      wokenAt_ = block;
      consumed_.notify_all();
    }
  }
  while (done_[block].load(std::memory_order_acquire) == 0) {
    // Rather than wait, take the next free block (row i's own when no
    // thread has taken it yet).
    if (takeBlock(block + ringBlocks_)) continue;
    done_[block].wait(0, std::memory_order_acquire);
  }
  const int end = std::min(last_, first_ + (block + 1) * kBlock - 1);
  const int failed = failedAt_[block].load(std::memory_order_relaxed);
  return failed == 0 ? end : std::min(end, failed - 1);
}

}  // namespace hv
