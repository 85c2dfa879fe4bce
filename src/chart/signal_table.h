// The signal engine's results per bar, owned by the chart document and read
// by everything that shows signals (panes, printed page, order summary, data
// window, export). Only the signal engine writes them.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "base/runtime_error.h"

namespace hv {

// What the signal engine derives once from the bars of a table's data set
// (defined by the engine).
struct SignalEngineCache;

// Storage for large tables that must start all zero: fresh blocks come
// zeroed from calloc and are not written again, so memory the system hands
// out already zeroed is not touched until it is used (a million-bar table
// is about 100 MB, most of it written only as the visible range reaches it).
// REQUIRES: only a vector with no capacity yet is resized through
// value-initialisation (a reused block is not zero).
template <typename T>
struct CallocAllocator {
  using value_type = T;
  CallocAllocator() = default;
  template <typename U>
  CallocAllocator(const CallocAllocator<U>&) {}
  T* allocate(size_t n) {
    if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
    throw std::bad_alloc();
  }
  void deallocate(T* p, size_t) { std::free(p); }
  // Value-initialisation: the block is zero already.
  template <typename U>
  void construct(U*) noexcept {}
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  friend bool operator==(const CallocAllocator&, const CallocAllocator&) { return true; }
};

// Column numbers of the SignalTable.
namespace sigcol {
inline constexpr int RowMark = 0;
inline constexpr int FPlus = 1;
inline constexpr int BLPlus = 2;
inline constexpr int AOPlus = 3;
inline constexpr int ACPlus = 4;
inline constexpr int ACState = 5;
inline constexpr int ACMinus = 6;
inline constexpr int AOMinus = 7;
inline constexpr int BLMinus = 8;
inline constexpr int FMinus = 9;
inline constexpr int FPlusFill = 10;
inline constexpr int BLPlusFill = 11;
inline constexpr int AOPlusFill = 12;
inline constexpr int ACPlusFill = 13;
inline constexpr int ZonePlusEntry = 14;
inline constexpr int FMinusFill = 17;
inline constexpr int BLMinusFill = 18;
inline constexpr int AOMinusFill = 19;
inline constexpr int ACMinusFill = 20;
inline constexpr int ZoneMinusEntry = 21;
inline constexpr int LongExit = 22;
inline constexpr int ShortExit = 23;
inline constexpr int LongPosition = 25;
inline constexpr int ShortPosition = 26;
}  // namespace sigcol

// 27 signed 32-bit columns (0 to 26) for each bar 1..NumBars, all zero when
// created. Prices are fixed-point like the bars'.
//   0      row mark: 0 not yet computed, -1 computed
//   1-4    long entry stops F+, BL+, AO+, AC+ (negative: greyed; 0: none)
//   5      AC state code (0 to 44, not a price)
//   6-9    short entry stops AC-, AO-, BL-, F- (negative: greyed; 0: none)
//   10-13  fills on the bar of the previous bar's active buy stops 1-4
//   14     zone buy entry price
//   15, 16 never used
//   17-20  fills of the previous bar's active sell stops 9, 8, 7, 6
//   21     zone sell entry price
//   22, 23 long and short exit prices
//   24     never used
//   25, 26 long and short position flags (0 or -1)
class SignalTable {
 public:
  static constexpr int kColumns = 27;

  SignalTable() = default;
  explicit SignalTable(int numBars) { recreate(numBars); }

  // What the signal engine keeps about this table between its runs; it
  // starts afresh with the table (a new data set or new signal settings).
  struct EngineMarks {
    int ledgerBar = 0;       // the trade ledger has reconciled rows 7..ledgerBar
    int ledgerPosition = 0;  // the simulated position after ledgerBar: 1 long, -1 short, 0 flat
    bool overflowReported = false;
    bool coloursCurrent = false;  // BarColours hold the colours for coloursKey
    int32_t coloursKey[5] = {};   // bullish, neutral, bearish, squat colour, squat switch
    // What the engine derived from the data set (valid while cacheCurrent).
    // Re-creation keeps its storage, so that the next data set of the same
    // size is derived into memory already in use: touching fresh memory for
    // the first time costs more than the derivation itself.
    bool cacheCurrent = false;
    std::shared_ptr<SignalEngineCache> cache;
  };
  EngineMarks engineMarks;

  // Every row uncomputed: columns 0..26 of bars 1..numBars, all zero.
  void recreate(int numBars) {
    epoch_ = Epoch{};
    numBars_ = numBars < 0 ? 0 : numBars;
    const size_t cells = static_cast<size_t>(numBars_) * kColumns;
    if (cells <= cells_.capacity()) {
      cells_.assign(cells, 0);
    } else {
      std::vector<int32_t, CallocAllocator<int32_t>> fresh;
      fresh.resize(cells);  // zero from calloc
      cells_.swap(fresh);
    }
    std::shared_ptr<SignalEngineCache> storage = std::move(engineMarks.cache);
    engineMarks = {};
    engineMarks.cache = std::move(storage);
  }
  int numBars() const { return numBars_; }

  // Changes whenever the cells may have changed (a non-const access or a
  // re-creation; a copy or a move takes a stamp of its own), so that a
  // reader may keep what it derives from the cells while the stamp stays.
  struct Stamp {
    uint64_t epoch = 0, writes = 0;
    bool operator==(const Stamp&) const = default;
  };
  Stamp stamp() const { return {epoch_.value, writes_}; }

  // Element (column, bar); outside the table raises error 9.
  int32_t& operator()(int column, int bar) {
    ++writes_;
    return cells_[index(column, bar)];
  }
  int32_t operator()(int column, int bar) const { return cells_[index(column, bar)]; }

  // The 27 cells of a row, columns 0..26; a bar outside the table raises
  // error 9.
  int32_t* row(int bar) {
    ++writes_;
    return &cells_[index(0, bar)];
  }
  const int32_t* row(int bar) const { return &cells_[index(0, bar)]; }

  // True once the engine has computed the row (column 0 not 0).
  bool rowComputed(int bar) const { return (*this)(0, bar) != 0; }

 private:
  size_t index(int column, int bar) const {
    if (column < 0 || column >= kColumns || bar < 1 || bar > numBars_) raise(err::SubscriptOutOfRange);
    return static_cast<size_t>(bar - 1) * kColumns + static_cast<size_t>(column);
  }
  // A number no other table had: fresh for every table, copy and move.
  struct Epoch {
    uint64_t value = next();
    Epoch() = default;
    Epoch(const Epoch&) : value(next()) {}
    Epoch& operator=(const Epoch&) {
      value = next();
      return *this;
    }
    static uint64_t next() {
      static std::atomic<uint64_t> counter{0};
      return ++counter;
    }
  };
  int numBars_ = 0;
  std::vector<int32_t, CallocAllocator<int32_t>> cells_;
  Epoch epoch_;
  uint64_t writes_ = 0;
};

// One RGB colour (red in the low byte) per bar 1..NumBars; 0 until the
// signal engine colours the bar. Re-created by every engine run.
class BarColours {
 public:
  void recreate(int numBars) { colours_.assign(static_cast<size_t>(numBars < 0 ? 0 : numBars) + 1, 0); }
  int numBars() const { return static_cast<int>(colours_.size()) - 1; }
  // Outside 1..numBars raises error 9.
  int32_t& operator[](int bar) { return colours_[index(bar)]; }
  int32_t operator[](int bar) const { return colours_[index(bar)]; }

 private:
  size_t index(int bar) const {
    if (bar < 1 || bar > numBars()) raise(err::SubscriptOutOfRange);
    return static_cast<size_t>(bar);
  }
  std::vector<int32_t> colours_{0};
};

}  // namespace hv
