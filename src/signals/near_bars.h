// For every bar k of 0..n, the nearest bar before k (Later false) or after
// it (Later true) where something holds, or a fixed "none" value. Kept as
// the distance from k in 16 bits, with the few bars farther away than that
// listed apart: a quarter of the memory of a table of 32-bit bar numbers,
// and the same constant-time look-up for all but those few.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace hv {

template <bool Later>
class NearBars {
 public:
  // Room for bars 0..n, taken from the calling thread's allocator and not
  // yet touched: a reset for as many bars on another thread then writes
  // into it without taking memory of its own.
  void reserve(int n) {
    dist_.clear();  // nothing copied into a larger block
    dist_.reserve(static_cast<size_t>(n) + 1);
  }
  // Bars 0..n; `none` is what a bar with no such bar reads. The storage of
  // an earlier use is kept.
  void reset(int n, int none) {
    none_ = none;
    dist_.resize(static_cast<size_t>(n) + 1);  // every entry is set before use
    far_.clear();
  }
  // REQUIRES: bar is `none` or on the right side of k; the bars are set in
  // their walk's order (ascending k for earlier bars, descending for later).
  void set(int k, int bar) {
    if (bar == none_) {
      dist_[static_cast<size_t>(k)] = 0;
      return;
    }
    const int64_t d = Later ? int64_t{bar} - k : int64_t{k} - bar;
    if (d < kFar) {
      dist_[static_cast<size_t>(k)] = static_cast<uint16_t>(d);
    } else {
      dist_[static_cast<size_t>(k)] = kFar;
      far_.emplace_back(k, bar);
    }
  }
  // After the last set.
  void finish() {
    if (Later) std::reverse(far_.begin(), far_.end());
    far_.shrink_to_fit();
  }

  int operator()(int k) const {
    const uint16_t d = dist_[static_cast<size_t>(k)];
    if (d == 0) return none_;
    if (d != kFar) [[likely]]
      return Later ? k + d : k - d;
    return std::lower_bound(far_.begin(), far_.end(), std::pair<int32_t, int32_t>{k, INT32_MIN})->second;
  }

 private:
  static constexpr uint16_t kFar = 0xFFFF;
  int none_ = 0;
  std::vector<uint16_t> dist_;                    // 0 none, kFar listed in far_
  std::vector<std::pair<int32_t, int32_t>> far_;  // (k, bar), ascending k
};

}  // namespace hv
