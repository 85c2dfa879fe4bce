// The first and the last date of a user's ASCII price file, for the folder
// listing's date columns. Reads the file's head up to its first data row and
// its tail back to its last line, never the whole of a long file, and does
// not normalise it.
#pragma once

#include <cstdint>
#include <string>

#include "base/dates.h"
#include "readers/ascii_layout.h"

namespace hv {

// The dates of the first data row (the first non-blank line at or after the
// definition's StartRow) and of the file's last non-blank line, by the
// definition's Date columns (a later Date column overrides an earlier one;
// times are not read). Both are the zero date when the file has no data row
// or a month-name date is no date. A file that cannot be opened or read, or
// is empty, gives the zero date twice without a report; other errors (a
// field overflows) are reported as "frmLoadWindow: GetASCIIStartEndDates"
// and give the zero date twice. True when the file was read and has a data
// row (the dates then stand, zero dates included). The listing calls it
// only while RetrieveDateRange is set.
bool GetASCIIStartEndDates(const std::string& path, int32_t definitionIndex, DateTime& startDate,
                           DateTime& endDate);
// The same with the definition's layout and the two-digit-year pivot read
// beforehand (once per listing rather than per file).
bool GetASCIIStartEndDates(const std::string& path, const ASCIILayout& layout, int32_t pivot, DateTime& startDate,
                           DateTime& endDate);

}  // namespace hv
