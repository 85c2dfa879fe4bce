// A set of marked bars 0..n kept as one bit a bar, with the latest mark
// before each block of 64 bars and the earliest after it: the latest marked
// bar at or before k and the earliest after k both take constant time, in
// about two bits a bar where a table of bar numbers takes 32.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hv {

class BarMarks {
 public:
  // Room for bars 0..n and their blocks, taken from the calling thread's
  // allocator and not yet touched: a reset and finish for as many bars on
  // another thread then write into it without taking memory of their own.
  void reserve(int n) {
    const size_t words = (static_cast<size_t>(n) >> 6) + 1;
    bits_.clear();  // nothing copied into a larger block
    before_.clear();
    bits_.reserve(words);
    before_.reserve(words);
  }
  // Bars 0..n, none marked; the storage of an earlier use is kept.
  void reset(int n) {
    n_ = n;
    bits_.assign((static_cast<size_t>(n) >> 6) + 1, 0);
  }
  // REQUIRES: 0 <= k <= n.
  void set(int k, bool marked) { bits_[static_cast<size_t>(k) >> 6] |= uint64_t{marked} << (k & 63); }
  // Marks the bars of block w (bars 64w..64w+63) whose bits are set.
  // REQUIRES: 0 <= w <= n / 64; no bit stands for a bar beyond n.
  void setBlock(size_t w, uint64_t bits) { bits_[w] |= bits; }
  // After the marks: derives the blocks' latest marks (withEarliest: also
  // their earliest, for earliestAfter).
  void finish(bool withEarliest = false);

  // REQUIRES: 0 <= k <= n.
  bool marked(int k) const { return (bits_[static_cast<size_t>(k) >> 6] >> (k & 63)) & 1; }
  // The latest marked bar at or before k, 0 when none. REQUIRES: 0 <= k <= n.
  int latestAtOrBefore(int k) const {
    const size_t w = static_cast<size_t>(k) >> 6;
    const uint64_t m = bits_[w] & (~uint64_t{0} >> (63 - (k & 63)));
    return m ? static_cast<int>(w << 6) + 63 - std::countl_zero(m) : before_[w];
  }
  // The earliest marked bar after k, n + 1 when none. REQUIRES: 0 <= k <= n
  // and finish(true).
  int earliestAfter(int k) const {
    const size_t w = static_cast<size_t>(k) >> 6;
    const uint64_t m = bits_[w] & ((~uint64_t{0} << (k & 63)) << 1);
    return m ? static_cast<int>(w << 6) + std::countr_zero(m) : after_[w];
  }

 private:
  int n_ = 0;
  std::vector<uint64_t> bits_;
  std::vector<int32_t> before_;  // block w: the latest mark in blocks before it, 0 when none
  std::vector<int32_t> after_;   // block w: the earliest mark in blocks after it, n + 1 when none
};

inline void BarMarks::finish(bool withEarliest) {
  const size_t words = bits_.size();
  before_.resize(words);
  int latest = 0;
  for (size_t w = 0; w < words; ++w) {
    before_[w] = latest;
    if (bits_[w]) latest = static_cast<int>(w << 6) + 63 - std::countl_zero(bits_[w]);
  }
  if (!withEarliest) {
    after_.clear();
    after_.shrink_to_fit();
    return;
  }
  after_.resize(words);
  int earliest = n_ + 1;
  for (size_t w = words; w-- > 0;) {
    after_[w] = earliest;
    if (bits_[w]) earliest = static_cast<int>(w << 6) + std::countr_zero(bits_[w]);
  }
}

}  // namespace hv
