/*
 * Splits a long run of records into parts that decode into separate stretches of one series, then
 * joins the stretches in file order. worthReadingInParts must have agreed first, since its
 * capacity test keeps the parts' writes inside the arrays. Joining and repair wait until runParts
 * has returned.
 */
#include "readers/record_parts.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "base/parallel_parts.h"

namespace hv {

namespace {

// Reads of this many records or more go in parts of about kRecordsPerPart.
constexpr int64_t kPartedFrom = 65536;
constexpr int64_t kRecordsPerPart = 16384;

}  // namespace

bool worthReadingInParts(const ReaderContext& ctx, int64_t first, int64_t last) {
  const int64_t records = last - first + 1;
  return records >= kPartedFrom && records <= ctx.capacity() - ctx.bars();
}

void readRecordsInParts(ReaderContext& ctx, const RecordReader& file, int64_t first, int64_t last,
                        const RecordPart& part) {
  PriceSeries& s = ctx.series;
  const int64_t records = last - first + 1;
  // Rounds up: 70000 records make 5 parts of 14000 each.
  const int parts = static_cast<int>((records + kRecordsPerPart - 1) / kRecordsPerPart);
  const int64_t before = ctx.bars();
  // Multiplying before dividing makes each part start right where the one before it ends, and
  // gives last + 1 for p == parts.
  const auto recordFrom = [&](int p) { return first + records * p / parts; };
  // The place before a part's first bar until the bars are closed up.
  const auto placeBefore = [&](int p) { return before + (recordFrom(p) - first); };
  struct Done {
    int64_t bars = 0;
    bool zeroPrice = false;
    std::exception_ptr error;
  };
  std::vector<Done> done(static_cast<size_t>(parts));
  runParts(parts, [&](int p) {
    Done& d = done[static_cast<size_t>(p)];
    int k = static_cast<int>(placeBefore(p));
    try {
      const RecordReader own = file.sharing();
      d.zeroPrice = part(own, recordFrom(p), recordFrom(p + 1) - 1, k);
    } catch (...) {
      // Held back so that the loop after runParts can raise the error of the earliest part,
      // whichever part failed first in time.
      d.error = std::current_exception();
    }
    d.bars = k - placeBefore(p);
  });
  for (const Done& d : done)
    if (d.error) std::rethrow_exception(d.error);
  int64_t placed = before;
  bool zeroBefore = before > 0 && s.close[static_cast<size_t>(before)] == 0;
  for (int p = 0; p < parts; ++p) {
    const Done& d = done[static_cast<size_t>(p)];
    if (d.bars == 0) continue;
    const auto from = static_cast<ptrdiff_t>(placeBefore(p) + 1), to = from + static_cast<ptrdiff_t>(d.bars);
    const auto at = static_cast<ptrdiff_t>(placed + 1);
    // Bars only ever move down, so a forward copy is correct even where the ranges overlap. If
    // part 0 stored 10 bars fewer than it had records, part 1 moves down 10 places.
    if (at != from) {
      std::copy(s.dates.begin() + from, s.dates.begin() + to, s.dates.begin() + at);
      for (std::vector<int32_t>* a : {&s.open, &s.high, &s.low, &s.close, &s.volume})
        std::copy(a->begin() + from, a->begin() + to, a->begin() + at);
    }
    // A bar needs repair only where one of its prices or the close before
    // it is 0.
    if (d.zeroPrice || zeroBefore)
      for (auto k = static_cast<int>(at); k < static_cast<int>(at + d.bars); ++k)
        if (barNeedsRepair(s, k)) repairBar(s, k);
    // This is coarser than looking at the last close, but costs only some extra barNeedsRepair
    // tests. A part without bars leaves the flag as it was.
    zeroBefore = d.zeroPrice;
    placed += d.bars;
  }
  ctx.addBars(placed - before);
}

}  // namespace hv
