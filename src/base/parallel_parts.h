// Work split into parts that may run at the same time: a few threads kept
// for the program's life take parts while the calling thread takes its own,
// and the call returns when every part is done. Parts must not touch what
// another part writes; they may read anything the caller does not change
// meanwhile (the caller waits, so nothing it owns changes).
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace hv {

// The processors this process may run on, at least 1: its processor
// affinity where the system has one (a container's or a launcher's limit
// narrows it; the machine's count does not), else the machine's count.
int usableProcessors();

// How many parts may run at once: the calling thread and the helpers (1 on
// a single-core machine).
int partThreads();

// Runs part(0) .. part(parts - 1), each once, on this thread and the
// helpers, and returns when all have finished. When a part throws, the
// parts not yet started are skipped and the first exception is thrown here
// once the running ones are done. A call made while another is running
// (from a part, or from another thread) runs its parts on its own thread.
void runParts(int parts, const std::function<void(int)>& part);

// Parts worked out beside the caller while it uses the ones already done:
// the helpers start on them at once, in order, and await(k) returns when
// part k is done (taking the parts up to k itself when no helper has).
// The caller must not change what the parts read until they are all done:
// finish() waits for them, and so does the event loop, as long as the
// object lives (finishPartsBeside). When a part throws, the parts not yet
// started are skipped and await or finish throws the first exception.
// Leaving the object's scope waits for the parts that are running and
// skips the rest. Used where runParts is (one call at a time; a second
// object, or one made from a part, runs its parts in place as awaited).
class PartsBeside {
 public:
  PartsBeside(int parts, std::function<void(int)> part);
  ~PartsBeside();
  PartsBeside(const PartsBeside&) = delete;
  PartsBeside& operator=(const PartsBeside&) = delete;

  void await(int k);
  void finish();

 private:
  friend void finishPartsBeside();
  void settle();
  // With helpers: runs the first part here, once.
  void runFirstHere();

  std::function<void(int)> part_;
  int parts_;
  // With helpers, the parts are theirs but the first, and a flag per part
  // tells that it has run; without, they run here as awaited.
  bool helped_ = false;
  std::unique_ptr<std::atomic<uint8_t>[]> done_;
  bool ranFirst_ = false;
  int ranHere_ = 0;
  // Every part has run or been skipped; the first failure, if any.
  bool settled_ = false;
  std::exception_ptr error_;
  PartsBeside* outer_ = nullptr;
};

// Finishes the parts the calling thread has running beside it (called
// before the event loop runs: what they read may change there).
void finishPartsBeside();

}  // namespace hv
