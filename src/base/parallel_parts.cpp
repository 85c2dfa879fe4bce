#include "base/parallel_parts.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace hv {

namespace {

constexpr int kMostHelpers = 3;

class Helpers {
 public:
  Helpers() {
    const unsigned cores = std::thread::hardware_concurrency();
    const int helpers = std::clamp(static_cast<int>(cores) - 1, 0, kMostHelpers);
    for (int t = 0; t < helpers; ++t) threads_.emplace_back([this] { serve(); });
  }
  ~Helpers() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  int threads() const { return static_cast<int>(threads_.size()) + 1; }

  void run(int parts, const std::function<void(int)>& part) {
    if (threads_.empty() || parts == 1 || busy_.exchange(true, std::memory_order_acquire)) {
      for (int k = 0; k < parts; ++k) part(k);
      return;
    }
    struct Free {
      std::atomic<bool>& busy;
      ~Free() { busy.store(false, std::memory_order_release); }
    } free{busy_};
    {
      std::lock_guard lock(mutex_);
      part_ = &part;
      parts_ = parts;
      next_.store(0, std::memory_order_relaxed);
      failed_.store(false, std::memory_order_relaxed);
      error_ = nullptr;
      working_ = static_cast<int>(threads_.size());
      ++job_;
    }
    wake_.notify_all();
    take();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return working_ == 0; });
    part_ = nullptr;
    if (error_) std::rethrow_exception(error_);
  }

 private:
  // Takes parts until none is left.
  void take() {
    for (;;) {
      const int k = next_.fetch_add(1, std::memory_order_relaxed);
      if (k >= parts_ || failed_.load(std::memory_order_relaxed)) return;
      try {
        (*part_)(k);
      } catch (...) {
        std::lock_guard lock(mutex_);
        if (!error_) error_ = std::current_exception();
        failed_.store(true, std::memory_order_relaxed);
      }
    }
  }
  void serve() {
    unsigned seen = 0;
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return quit_ || job_ != seen; });
        if (quit_) return;
        seen = job_;
      }
      take();
      {
        std::lock_guard lock(mutex_);
        if (--working_ == 0) done_.notify_one();
      }
    }
  }

  std::vector<std::thread> threads_;
  std::atomic<bool> busy_{false};  // one job at a time
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  bool quit_ = false;
  unsigned job_ = 0;
  int working_ = 0;
  const std::function<void(int)>* part_ = nullptr;
  int parts_ = 0;
  std::atomic<int> next_{0};
  std::atomic<bool> failed_{false};
  std::exception_ptr error_;
};

Helpers& helpers() {
  static Helpers h;
  return h;
}

}  // namespace

int partThreads() { return helpers().threads(); }

void runParts(int parts, const std::function<void(int)>& part) {
  if (parts <= 0) return;
  helpers().run(parts, part);
}

}  // namespace hv
