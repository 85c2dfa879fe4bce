#include "readers/ascii_start_end_dates.h"

#include <optional>
#include <string_view>

#include "base/runtime_error.h"
#include "base/text.h"
#include "readers/ascii_layout.h"
#include "readers/ascii_lines.h"
#include "readers/decoders.h"
#include "readers/record_reader.h"
#include "platform/error_reporting.h"

namespace hv {

namespace {

constexpr int64_t kChunk = 64 * 1024;

// A line that holds nothing but blanks and line ends holds no date either.
bool blank(std::string_view line) { return trimView(line).empty(); }

// The first non-blank line at or after line number startRow, read from the
// head of the file. False when there is none.
bool firstDataLine(const std::string& path, int32_t startRow, std::string& out) {
  ASCIILineReader lines(path);
  std::string_view line;
  for (int64_t lineNo = 1; lines.next(line); ++lineNo) {
    if (lineNo >= startRow && !blank(line)) {
      out.assign(line);
      return true;
    }
  }
  return false;
}

// The same from the first bytes of the file (all of it when whole). Unknown
// when a line runs past the bytes at hand before the data row is found.
enum class Found { Yes, No, Unknown };
Found firstDataLineOf(std::string_view head, bool whole, int32_t startRow, std::string& out) {
  size_t pos = 0;
  std::string_view line;
  for (int64_t lineNo = 1; nextLine(head, pos, line); ++lineNo) {
    // Without its line end in view the line may go on in the file.
    if (!whole && line.data() + line.size() == head.data() + head.size()) return Found::Unknown;
    if (lineNo >= startRow && !blank(line)) {
      out.assign(line);
      return Found::Yes;
    }
  }
  return whole ? Found::No : Found::Unknown;
}

// The last non-blank line within tail, the file's bytes from offset on to
// its end; nullopt when that line starts before the tail.
std::optional<std::string_view> lastDataLineOf(std::string_view tail, int64_t offset) {
  // The end of the last line's text: the final line end belongs to no line.
  size_t end = tail.size();
  if (end >= 2 && tail[end - 1] == '\n' && tail[end - 2] == '\r') end -= 2;
  else if (end >= 1 && tail[end - 1] == '\r') end -= 1;
  while (true) {
    const size_t cr = end == 0 ? std::string_view::npos : tail.rfind('\r', end - 1);
    if (cr == std::string_view::npos && offset > 0) return std::nullopt;
    size_t start = cr == std::string_view::npos ? 0 : cr + 1;
    if (cr != std::string_view::npos && start < end && tail[start] == '\n') ++start;
    const std::string_view line = tail.substr(start, end - start);
    if (!blank(line)) return line;
    if (cr == std::string_view::npos) return std::string_view{};
    end = cr;
  }
}

// The date of a line's last Date column; false when the line has no Date
// field, or one that is no date of the format (a header, a binary file).
bool lineDate(std::string_view line, const ASCIILayout& layout, int32_t pivot, DateTime& date) {
  bool found = false;
  int32_t start = 0, end = 0;
  for (int c = 0; c < 10; ++c) {
    const std::string_view field = SplitFields(line, start, end, layout.Delimiter, layout.DelimitersAsOne);
    if (start == 0) break;
    if (layout.ColumnKinds[static_cast<size_t>(c)] != ck::Date) continue;
    const std::optional<DateTime> d = ASCIIDateOfFormat(field, layout.DateFormat, pivot);
    if (!d) return false;
    date = *d;
    found = true;
  }
  return found;
}

}  // namespace

bool GetASCIIStartEndDates(const std::string& path, int32_t definitionIndex, DateTime& startDate,
                           DateTime& endDate) {
  startDate = endDate = kZeroDate;
  ASCIILayout layout;
  int32_t pivot = 0;
  if (!guarded("frmLoadWindow: GetASCIIStartEndDates", [&] {
        layout = DecodeASCIILayout(definitionIndex);
        pivot = readY2KPivot();
      }))
    return false;
  return GetASCIIStartEndDates(path, layout, pivot, startDate, endDate);
}

bool GetASCIIStartEndDates(const std::string& path, const ASCIILayout& layout, int32_t pivot, DateTime& startDate,
                           DateTime& endDate) {
  startDate = endDate = kZeroDate;
  bool dated = false;
  const bool done = guarded("frmLoadWindow: GetASCIIStartEndDates", [&] {
    // A file that cannot be opened or read, or is empty, has no dates to
    // show: that is no error to report at every listing.
    try {
      const RecordReader file = RecordReader::open(path);
      const int64_t size = file.size();
      if (size <= 0) return;
      // One read for the head; for a file up to its length, the whole file.
      const int64_t headSize = size < kChunk ? size : kChunk;
      std::string first;
      switch (firstDataLineOf(file.bytes(0, headSize), headSize == size, layout.StartRow, first)) {
        case Found::No: return;
        case Found::Yes: break;
        case Found::Unknown:
          if (!firstDataLine(path, layout.StartRow, first)) return;
          break;
      }
      DateTime s, e;
      if (!lineDate(first, layout, pivot, s)) return;
      // The tail, longer only while the last line's start is not yet in view.
      std::optional<std::string_view> last;
      for (int64_t want = kChunk; !last; want *= 4) {
        const int64_t offset = size > want ? size - want : 0;
        last = lastDataLineOf(file.bytes(offset, size - offset), offset);
      }
      if (!lineDate(*last, layout, pivot, e)) return;
      dated = true;
      startDate = s;
      endDate = e;
    } catch (const RuntimeError& e) {
      // dated is set only after the last step that can raise.
      if (e.number() == err::PathFileAccess || e.number() == err::FileNotFound || e.number() == err::InputPastEnd)
        return;
      throw;
    }
  });
  if (!done) startDate = endDate = kZeroDate;
  return done && dated;
}

}  // namespace hv
