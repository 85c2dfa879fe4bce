// Quiet reads of fixed-size records in parts at once (no progress, no
// yield, nothing that can end the reading early). Each part decodes its
// records through a window of its own onto the open file and stores its
// bars from the place its first record would take if every record before
// it were a bar, noting whether any price it stored is 0. The parts' bars
// are then closed up over the records that were no bars, and bars are
// repaired in order only around prices of 0: a repair reads the bar before
// and may change its close, so repairs must follow one another as in a
// read record by record (which decodes nothing a repair reads before it).
// The first error in the file's order is the one raised.
#pragma once

#include <cstdint>
#include <functional>

#include "readers/reader_context.h"
#include "readers/record_reader.h"

namespace hv {

// Records from..to through `own`, each bar stored at ++k; true when a price
// it stored is 0.
using RecordPart = std::function<bool(const RecordReader& own, int64_t from, int64_t to, int& k)>;

// True when records first..last are worth reading in parts and the arrays
// hold a bar for each after the bars already read.
bool worthReadingInParts(const ReaderContext& ctx, int64_t first, int64_t last);

// Reads records first..last as above; the bars follow those already read.
void readRecordsInParts(ReaderContext& ctx, const RecordReader& file, int64_t first, int64_t last,
                        const RecordPart& part);

// True when one of bar k's prices is 0.
inline bool zeroPrice(const PriceSeries& s, int k) {
  return (s.open[k] == 0) | (s.high[k] == 0) | (s.low[k] == 0) | (s.close[k] == 0);
}

}  // namespace hv
