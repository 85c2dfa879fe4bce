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
// times are not read). True when both rows hold dates of the format
// (ASCIIDateOfFormat) in every Date column; otherwise both are the zero date
// and the listing shows no dates: a file without a data row, a row without a
// Date field or with a text that is no date of the format (a header, a
// binary file), a file that cannot be opened or read, or is empty, all
// without a report. Other errors (a layout that does not decode) are
// reported as "frmLoadWindow: GetASCIIStartEndDates". The listing calls it
// only while RetrieveDateRange is set.
bool GetASCIIStartEndDates(const std::string& path, int32_t definitionIndex, DateTime& startDate,
                           DateTime& endDate);
// The same with the definition's layout and the two-digit-year pivot read
// beforehand (once per listing rather than per file).
bool GetASCIIStartEndDates(const std::string& path, const ASCIILayout& layout, int32_t pivot, DateTime& startDate,
                           DateTime& endDate);

}  // namespace hv
