#include "base/parallel_parts.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace hv {

namespace {

constexpr int kMostHelpers = 3;

// How long a helper that has run out of parts watches for the next job
// before it sleeps: a drawing asks for parts several times in quick
// succession, and waking a sleeping thread costs the caller a system call
// and the helper a trip through the scheduler.
constexpr std::chrono::microseconds kWatch{300};

void pause() {
#if defined(__SSE2__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

// Waits a moment with the processor, then with the scheduler.
template <typename Done>
void spinUntil(Done done) {
  for (int n = 0; !done(); ++n) {
    if (n < 4096) {
      pause();
    } else {
      std::this_thread::yield();
    }
  }
}

// One job's parts are handed out by a counter; the helpers come and go
// between jobs. A helper counts itself in before it looks at a job and out
// when it has no part left, so the caller waits only for helpers that hold
// a part, never for one that has yet to wake.
class Helpers {
 public:
  Helpers() {
    const int helpers = std::clamp(usableProcessors() - 1, 0, kMostHelpers);
    for (int t = 0; t < helpers; ++t) threads_.emplace_back([this] { serve(); });
  }
  ~Helpers() {
    {
      std::lock_guard lock(mutex_);
      quit_.store(true);
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  int threads() const { return static_cast<int>(threads_.size()) + 1; }

  // Claims the helpers for one job; false when there are none or another
  // job has them.
  bool claim() { return !threads_.empty() && !busy_.exchange(true, std::memory_order_acquire); }

  // Hands out parts from..parts - 1 (the caller holds the claim and runs
  // those before from itself, with run). done, when given, has a flag per
  // part set once the part has run.
  void open(int parts, const std::function<void(int)>& part, std::atomic<uint8_t>* done, int from = 0) {
    // No helper is counted in: the last job waited for them all.
    part_ = &part;
    parts_ = parts;
    done_ = done;
    next_.store(from, std::memory_order_relaxed);
    failed_.store(false, std::memory_order_relaxed);
    error_ = nullptr;
    open_.store(true);
    job_.fetch_add(1);
    if (sleepers_.load() > 0) {
      { std::lock_guard lock(mutex_); }
      wake_.notify_all();
    }
  }

  // Takes one part and runs it; false when none is left.
  bool takeOne() {
    const int k = next_.fetch_add(1, std::memory_order_relaxed);
    if (k >= parts_ || failed_.load(std::memory_order_relaxed)) return false;
    run(k);
    return true;
  }
  // Runs part k, keeping the first failure.
  void run(int k) {
    try {
      (*part_)(k);
    } catch (...) {
      std::lock_guard lock(errorMutex_);
      if (!error_) error_ = std::current_exception();
      failed_.store(true, std::memory_order_relaxed);
    }
    if (done_) done_[k].store(1, std::memory_order_release);
  }
  void take() {
    while (takeOne()) {
    }
  }
  // Whether part k has been handed out.
  bool taken(int k) const { return next_.load(std::memory_order_relaxed) > k; }
  bool failed() const { return failed_.load(std::memory_order_acquire); }
  std::exception_ptr error() {
    std::lock_guard lock(errorMutex_);
    return error_;
  }
  // Stops handing out parts (skipping those left) when skip is set, waits
  // for the helpers that hold one, and gives the claim back.
  void close(bool skip) {
    if (skip) failed_.store(true);
    open_.store(false);
    // A helper still counted in holds a part, or is about to see that the
    // job is closed.
    spinUntil([&] { return inside_.load() == 0; });
    part_ = nullptr;
    done_ = nullptr;
    busy_.store(false, std::memory_order_release);
  }

 private:
  // Whether a job after the one seen comes within kWatch.
  bool watch(uint64_t seen) const {
    const auto until = std::chrono::steady_clock::now() + kWatch;
    for (int n = 1;; ++n) {
      if (job_.load(std::memory_order_acquire) != seen) return true;
      pause();
      if (n % 64 == 0 && std::chrono::steady_clock::now() > until) return false;
    }
  }

  void serve() {
    uint64_t seen = job_.load();
    for (;;) {
      if (!watch(seen)) {
        std::unique_lock lock(mutex_);
        sleepers_.fetch_add(1);
        wake_.wait(lock, [&] { return quit_.load() || job_.load() != seen; });
        sleepers_.fetch_sub(1);
        if (quit_.load()) return;
      }
      seen = job_.load();
      inside_.fetch_add(1);
      if (open_.load()) take();
      inside_.fetch_sub(1);
    }
  }

  std::vector<std::thread> threads_;
  std::atomic<bool> busy_{false};  // one job at a time
  std::mutex mutex_;
  std::condition_variable wake_;
  std::atomic<bool> quit_{false};
  std::atomic<uint64_t> job_{0};
  std::atomic<bool> open_{false};
  std::atomic<int> inside_{0};
  std::atomic<int> sleepers_{0};
  const std::function<void(int)>* part_ = nullptr;
  int parts_ = 0;
  std::atomic<uint8_t>* done_ = nullptr;
  std::atomic<int> next_{0};
  std::atomic<bool> failed_{false};
  std::mutex errorMutex_;
  std::exception_ptr error_;
};

Helpers& helpers() {
  static Helpers h;
  return h;
}

// The parts this thread has running beside it, innermost first.
thread_local PartsBeside* besideHere = nullptr;

}  // namespace

int usableProcessors() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
#endif
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

int partThreads() { return helpers().threads(); }

void runParts(int parts, const std::function<void(int)>& part) {
  if (parts <= 0) return;
  Helpers& h = helpers();
  if (parts == 1 || !h.claim()) {
    for (int k = 0; k < parts; ++k) part(k);
    return;
  }
  h.open(parts, part, nullptr);
  h.take();
  h.close(false);
  if (std::exception_ptr e = h.error()) std::rethrow_exception(e);
}

PartsBeside::PartsBeside(int parts, std::function<void(int)> part) : part_(std::move(part)), parts_(std::max(parts, 0)) {
  Helpers& h = helpers();
  // The flags are taken first: a claim is given back only by close.
  if (parts_ > 1) done_ = std::make_unique<std::atomic<uint8_t>[]>(static_cast<size_t>(parts_));
  if (parts_ > 1 && h.claim()) {
    helped_ = true;
    // The first part is the caller's own: it needs it first, and a helper
    // still waking would hold it up.
    h.open(parts_, part_, done_.get(), 1);
  }
  outer_ = besideHere;
  besideHere = this;
}

PartsBeside::~PartsBeside() {
  if (helped_ && !settled_) helpers().close(true);
  besideHere = outer_;
}

void PartsBeside::await(int k) {
  if (k < 0 || k >= parts_) return;
  if (settled_) {
    if (error_) std::rethrow_exception(error_);
    return;
  }
  if (!helped_) {
    for (; ranHere_ <= k; ++ranHere_) part_(ranHere_);
    return;
  }
  Helpers& h = helpers();
  runFirstHere();
  const std::atomic<uint8_t>& done = done_[static_cast<size_t>(k)];
  while (done.load(std::memory_order_acquire) == 0 && !h.failed()) {
    if (!h.taken(k)) {
      h.takeOne();
    } else {
      spinUntil([&] { return done.load(std::memory_order_acquire) != 0 || h.failed(); });
    }
  }
  if (h.failed()) settle();
  if (error_) std::rethrow_exception(error_);
}

void PartsBeside::runFirstHere() {
  if (ranFirst_) return;
  ranFirst_ = true;
  Helpers& h = helpers();
  if (!h.failed()) h.run(0);
}

void PartsBeside::settle() {
  if (settled_) return;
  settled_ = true;
  if (!helped_) {
    try {
      for (; ranHere_ < parts_; ++ranHere_) part_(ranHere_);
    } catch (...) {
      error_ = std::current_exception();
    }
    return;
  }
  Helpers& h = helpers();
  runFirstHere();
  h.take();
  error_ = h.error();
  h.close(false);
}

void PartsBeside::finish() {
  settle();
  if (error_) std::rethrow_exception(error_);
}

void finishPartsBeside() {
  for (PartsBeside* p = besideHere; p; p = p->outer_) p->settle();
}

}  // namespace hv
