#include "readers/ascii_start_end_dates.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "base/runtime_error.h"
#include "base/text.h"
#include "readers/ascii_layout.h"
#include "readers/ascii_lines.h"
#include "platform/error_reporting.h"

namespace hv {

namespace {

constexpr size_t kChunk = 64 * 1024;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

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

// The last non-blank line of a file of the given size, read from its tail
// (a longer tail only while the line's start is not yet in view).
std::string lastDataLine(std::FILE* f, int64_t size) {
  for (int64_t want = static_cast<int64_t>(kChunk);; want *= 4) {
    const int64_t offset = size > want ? size - want : 0;
    std::string tail(static_cast<size_t>(size - offset), '\0');
    if (::fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0 ||
        std::fread(tail.data(), 1, tail.size(), f) != tail.size())
      raise(err::PathFileAccess);
    // The end of the last line's text: the final line end belongs to no line.
    size_t end = tail.size();
    if (end >= 2 && tail[end - 1] == '\n' && tail[end - 2] == '\r') end -= 2;
    else if (end >= 1 && tail[end - 1] == '\r') end -= 1;
    while (true) {
      const size_t cr = end == 0 ? std::string::npos : tail.rfind('\r', end - 1);
      if (cr == std::string::npos && offset > 0) break;  // the line starts before the tail
      size_t start = cr == std::string::npos ? 0 : cr + 1;
      if (cr != std::string::npos && start < end && tail[start] == '\n') ++start;
      const std::string_view line(tail.data() + start, end - start);
      if (!blank(line)) return std::string(line);
      if (cr == std::string::npos) return {};
      end = cr;
    }
  }
}

// The date of a line's last Date column (the zero date when it has none);
// false when a month-name date is no date.
bool lineDate(std::string_view line, const ASCIILayout& layout, int32_t pivot, DateTime& date) {
  date = kZeroDate;
  int32_t start = 0, end = 0;
  for (int c = 0; c < 10; ++c) {
    const std::string_view field = SplitFields(line, start, end, layout.Delimiter, layout.DelimitersAsOne);
    if (start == 0) break;
    if (layout.ColumnKinds[static_cast<size_t>(c)] != ck::Date) continue;
    const ASCIIDate d = ParseASCIIDate(field, layout.DateFormat, pivot);
    if (!d.accepted) return false;
    date = d.date;
  }
  return true;
}

}  // namespace

bool GetASCIIStartEndDates(const std::string& path, int32_t definitionIndex, DateTime& startDate,
                           DateTime& endDate) {
  startDate = endDate = kZeroDate;
  bool fileRead = false;
  const bool done = guarded("frmLoadWindow: GetASCIIStartEndDates", [&] {
    const ASCIILayout layout = DecodeASCIILayout(definitionIndex);
    const int32_t pivot = readY2KPivot();
    // A file that cannot be opened or read, or is empty, has no dates to
    // show: that is no error to report at every listing.
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) return;
    if (::fseeko(f.get(), 0, SEEK_END) != 0) return;
    const int64_t size = ::ftello(f.get());
    if (size <= 0) return;
    try {
      std::string first;
      if (!firstDataLine(path, layout.StartRow, first)) return;
      fileRead = true;
      DateTime s, e;
      if (!lineDate(first, layout, pivot, s)) return;
      if (!lineDate(lastDataLine(f.get(), size), layout, pivot, e)) return;
      startDate = s;
      endDate = e;
    } catch (const RuntimeError& e) {
      if (e.number() == err::PathFileAccess || e.number() == err::FileNotFound) {
        fileRead = false;
        return;
      }
      throw;
    }
  });
  if (!done) startDate = endDate = kZeroDate;
  return done && fileRead;
}

}  // namespace hv
