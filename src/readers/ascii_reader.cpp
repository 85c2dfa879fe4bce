// The reader of user-defined ASCII price files (data-source code "ASCII"):
// normalises the file when its lines need it, counts its lines to size the
// arrays, reads every data row by the definition's layout and repairs
// missing prices in a final pass.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <exception>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/parallel_parts.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "base/variant.h"
#include "platform/message_box.h"
#include "readers/ascii_definitions.h"
#include "readers/ascii_layout.h"
#include "readers/ascii_lines.h"
#include "readers/ascii_normalise.h"
#include "readers/decoders.h"
#include "readers/load_host.h"
#include "readers/reader_context.h"
#include "readers/readers.h"

namespace hv {

namespace {

constexpr const char* kOverflowText =
    "An overflow error has occurred. This is usually caused by inputing values greater than the maximum of "
    "214748. Please check the values in your ASCII file as it may contain corrupted data.";

// The Open dialog's progress bar follows this reader whether or not the
// caller asked for progress (a chart's reload moves it too); a value the bar
// cannot show is ignored.
void setProgress(double value) {
  try {
    loadHost().setProgressValue(static_cast<float>(value));
  } catch (const RuntimeError&) {
  }
}

// The reading pass's progress: the value becomes each row, left out where
// the bar would show it as it shows the last value given (the host says how
// many steps it shows). Positions are worked out as the bar works them out.
class RowProgress {
 public:
  explicit RowProgress(int64_t count) : max_(static_cast<float>(count)) {}
  void set(int64_t row) {
    if (row < next_) return;
    setProgress(static_cast<double>(row));
    const int steps = loadHost().progressSteps();
    if (steps <= 0) {
      next_ = row + 1;
      return;
    }
    // The first row past this one that the bar shows at another step: from
    // the estimate, back while the row before still shows elsewhere, then on
    // while the row shows here.
    const int64_t at = position(row, steps);
    int64_t next = std::max<int64_t>(row + 1, static_cast<int64_t>(std::ceil((at + 0.5) * max_ / steps)));
    while (next - 1 > row && position(next - 1, steps) != at) --next;
    while (position(next, steps) == at) ++next;
    next_ = next;
  }

 private:
  int64_t position(int64_t row, int steps) const {
    return std::llround(steps * static_cast<double>(static_cast<float>(row)) / max_);
  }
  float max_;
  int64_t next_ = 0;
};

bool holds(std::string_view line, char c) { return std::memchr(line.data(), c, line.size()) != nullptr; }

// Whether a field holds a number by the leading-number rule: a sign, a
// point and a digit at most, before anything else.
bool holdsNumber(std::string_view field) {
  std::string_view t = trimView(field);
  if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.remove_prefix(1);
  if (!t.empty() && t[0] == '.') t.remove_prefix(1);
  return !t.empty() && std::isdigit(static_cast<unsigned char>(t[0]));
}

// The start of a row as a message shows it: its first characters, control
// characters as "?".
std::string rowForMessage(std::string_view row) {
  constexpr size_t kShown = 40;
  std::string shown(row.substr(0, kShown));
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  if (row.size() > kShown) shown += "...";
  return cp1252ToUtf8(shown);
}

// A file that is no price file of its definition: why, for the message.
struct NotOfDefinition {
  std::string why;
};

// Why the first data row of a (normalised) text does not read under the
// layout: a Date column without a date of the format, or an Open, High, Low
// or Close column without a number (a missing field included); a Volume
// column the row has must hold a number too. nullopt when the row reads,
// or when the text has no data row (it gives no bars anyway).
std::optional<std::string> firstDataRowFault(std::string_view text, const ASCIILayout& layout, int32_t pivot) {
  size_t pos = 0;
  std::string_view line;
  for (int64_t lineNo = 1; nextLine(text, pos, line); ++lineNo) {
    if (line.empty() || lineNo < layout.StartRow) continue;
    // Quotes go in a normalising of their own; they are no part of a value.
    std::string unquoted(line);
    std::erase(unquoted, '"');
    line = unquoted;
    const auto fault = [&](const std::string& what) {
      return "its first data row, \"" + rowForMessage(line) + "\", holds " + what;
    };
    int32_t start = 0, end = 0;
    bool present = true;  // until the row's fields end
    for (int c = 0; c < 10; ++c) {
      std::string_view field;
      if (present) {
        field = SplitFields(line, start, end, layout.Delimiter, layout.DelimitersAsOne);
        present = start != 0;
      }
      const int32_t kind = layout.ColumnKinds[static_cast<size_t>(c)];
      const std::string column = " in column " + std::to_string(c + 1);
      switch (kind) {
        case ck::Date:
          if (!present || !ASCIIDateOfFormat(field, layout.DateFormat, pivot)) {
            const bool known = layout.DateFormat >= 0 && layout.DateFormat < std::ssize(kASCIIDateFormatTexts);
            return fault("no date" +
                         (known ? std::string(" of the format ") + kASCIIDateFormatTexts[layout.DateFormat] : "") +
                         column);
          }
          break;
        case ck::Open:
        case ck::High:
        case ck::Low:
        case ck::Close:
          if (!present || !holdsNumber(field))
            return fault(std::string("no ") + kASCIIColumnTexts[kind] + " price" + column);
          break;
        case ck::Volume:
          if (present && !holdsNumber(field)) return fault("no volume" + column);
          break;
        default: break;
      }
    }
    return std::nullopt;
  }
  return std::nullopt;
}

// Rewrites the file with its lines normalised, unless it is no price file of
// the definition: a file that holds NUL bytes, or whose first data row does
// not read under the layout, is left untouched (NotOfDefinition).
void normaliseIfPriceFile(const std::string& path, NormaliseMode mode, const ASCIILayout& layout, int32_t pivot) {
  const std::string text = readWholeFile(path);
  if (std::memchr(text.data(), '\0', text.size()) != nullptr) throw NotOfDefinition{"it is no text file"};
  std::string normalised = normalisedASCIIText(text, mode);
  if (auto why = firstDataRowFault(normalised, layout, pivot)) throw NotOfDefinition{std::move(*why)};
  replaceFileContents(path, normalised);
}

// The counting pass: the path of the file once no line needs normalising,
// and its number of non-empty lines. A line holding a line feed or a double
// quote has the file rewritten and the pass begins again.
std::string countLines(ReaderContext& ctx, const std::string& folder, const std::string& name, int64_t& count,
                       const ASCIILayout& layout, int32_t pivot) {
  for (int rewrites = 0;; ++rewrites) {
    const auto path = resolveFile(folder, name);
    if (!path) raise(err::FileNotFound);
    std::optional<NormaliseMode> rewrite;
    {
      ASCIILineReader lines(*path);
      count = 0;
      std::string_view block;
      while (!rewrite && lines.nextBlock(block)) {
        // A run of plain lines is counted in one walk, then yields once for
        // each of its lines; a run with a line to rewrite goes line by line
        // up to that line.
        const LineTally tally = tallyLines(block);
        if (tally.plain) {
          count += tally.nonEmpty;
          ctx.yieldAndTestAbort(tally.lines);
          continue;
        }
        size_t pos = 0;
        std::string_view line;
        while (!rewrite && nextLine(block, pos, line)) {
          if (!line.empty()) {
            if (holds(line, '\n')) rewrite = NormaliseMode::LineFeeds;
            else if (holds(line, '"')) rewrite = NormaliseMode::Quotes;
            else ++count;
          }
          if (!rewrite) ctx.yieldAndTestAbort();
        }
      }
    }
    if (!rewrite) return *path;
    // Each mode leaves nothing for itself to do, so a file needs at most one
    // rewrite of each kind.
    if (rewrites >= 2) raise(err::PathFileAccess);
    normaliseIfPriceFile(*path, *rewrite, layout, pivot);
  }
}

void repairPrices(PriceSeries& s, int n) {
  for (int i = 1; i <= n; ++i) {
    if (s.open[i] == 0 && i > 1) s.open[i] = s.close[i - 1];
    if (s.high[i] == 0) {
      s.high[i] = s.open[i];
      if (s.low[i] > s.high[i]) s.high[i] = s.low[i];
      if (s.close[i] > s.high[i]) s.high[i] = s.close[i];
    }
    if (s.low[i] == 0) {
      s.low[i] = s.open[i];
      if (s.close[i] > 0 && s.close[i] < s.low[i]) s.low[i] = s.close[i];
    }
  }
}

// The fields of one data row into bar i, by the layout. Its own function, so
// that the per-field work keeps its values in registers.
class RowReader {
 public:
  RowReader(const ASCIILayout& layout, int32_t pivot, PriceSeries& series)
      : layout_(layout), pivot_(pivot), series_(series) {
    // Fields past the last column read change nothing.
    for (int c = 0; c < 10; ++c)
      if (reads(layout.ColumnKinds[static_cast<size_t>(c)])) columns_ = c + 1;
    straight_ = layout.DelimitersAsOne == 0 && layout.Delimiter != '\0';
  }
  // False when the row's date is a month-name text that is no date (then
  // badDate holds it).
  [[gnu::noinline]] bool read(std::string_view line, int i) {
    if (!straight_ || line.size() >= 64)
      return readFields(ASCIIFieldCursor(line, layout_.Delimiter, layout_.DelimitersAsOne != 0), i);
    return readFields(ASCIIShortLineFields(line, layout_.Delimiter), i);
  }
  std::string_view badDate;

 private:
  static bool reads(int32_t kind) { return kind >= ck::Date && kind <= ck::Volume; }
  template <typename Fields>
  bool readFields(Fields fields, int i) {
    std::string_view text;
    for (int c = 0; c < columns_ && fields.next(text); ++c)
      if (!field(layout_.ColumnKinds[static_cast<size_t>(c)], text, i)) return false;
    return true;
  }
  bool field(int32_t kind, std::string_view text, int i) {
    switch (kind) {
      case ck::Date: {
        const ASCIIDate d = ParseASCIIDate(text, layout_.DateFormat, pivot_, &dateMemo_);
        if (!d.accepted) {
          badDate = text;
          return false;
        }
        series_.dates[static_cast<size_t>(i)] += d.date;
        break;
      }
      case ck::Time: series_.dates[static_cast<size_t>(i)] += ParseASCIITime(text, layout_.TimeFormat); break;
      case ck::Open: series_.open[static_cast<size_t>(i)] = fixedPriceText(text); break;
      case ck::High: series_.high[static_cast<size_t>(i)] = fixedPriceText(text); break;
      case ck::Low: series_.low[static_cast<size_t>(i)] = fixedPriceText(text); break;
      case ck::Close: series_.close[static_cast<size_t>(i)] = fixedPriceText(text); break;
      case ck::Volume: series_.volume[static_cast<size_t>(i)] = wholeVolumeText(text); break;
      default: break;
    }
    return true;
  }

  const ASCIILayout& layout_;
  int32_t pivot_;
  PriceSeries& series_;
  DigitDateMemo dateMemo_;
  int columns_ = 0;
  bool straight_ = false;
};

// Reads of this many rows or more, with no progress, no yield and nothing
// that can abort them, read their rows in parts at once: the file is taken
// in blocks of whole lines, each cut at line ends into segments; the
// segments' lines are counted, then read at once, each row into the bar its
// place among the rows gives. The first thing in the file's order that ends
// the reading (a date of unknown format, an error, the end date, the rows
// counted) ends it as a read row by row would.
constexpr int64_t kRowsInPartsFrom = 65536;
constexpr size_t kPartsBlock = 4 << 20;
constexpr size_t kSegment = 128 << 10;

// The rows of the file's data rows of a quiet read, as the loop in readASCII
// reads them; n is the last bar read.
class RowsInParts {
 public:
  RowsInParts(const ASCIILayout& layout, int32_t pivot, PriceSeries& series, int64_t count, bool endStop,
              DateTime endLimit)
      : layout_(layout), pivot_(pivot), series_(series), count_(count), endStop_(endStop), endLimit_(endLimit) {}

  // False when a row's date is of unknown format: lineNo and badDate say
  // which.
  bool read(const std::string& path, int& n) {
    ASCIILineReader lines(path, kPartsBlock);
    std::string_view block;
    while (lines.nextBlock(block)) {
      cut(block);
      // Each segment's lines, then where its first line falls.
      runParts(static_cast<int>(segments_.size()), [&](int k) { tally(segments_[static_cast<size_t>(k)]); });
      for (Segment& g : segments_) {
        g.lineNo = lineNo_;
        g.row = row_;
        g.n = n;
        lineNo_ += g.lines;
        row_ += g.nonEmpty;
        // Bars for the rows at or after the start row.
        const int64_t firstData = std::max<int64_t>(g.lineNo + 1, layout_.StartRow);
        const int64_t lastLine = g.lineNo + g.lines;
        if (lastLine >= firstData) n += static_cast<int>(dataRowsFrom(g, firstData));
      }
      runParts(static_cast<int>(segments_.size()), [&](int k) { readSegment(segments_[static_cast<size_t>(k)]); });
      for (const Segment& g : segments_) {
        if (g.end == End::None) continue;
        n = g.endBar;
        switch (g.end) {
          case End::Error: std::rethrow_exception(g.error);
          case End::BadDate:
            lineNo = g.endLine;
            badDate = g.badDate;
            return false;
          default: return true;
        }
      }
    }
    return true;
  }

  int64_t lineNo = 0;
  std::string badDate;

 private:
  enum class End { None, Stop, BadDate, Error };
  struct Segment {
    std::string_view text;
    int64_t lines = 0, nonEmpty = 0;
    // Before the segment: the physical lines, the non-empty lines and the
    // last bar.
    int64_t lineNo = 0, row = 0;
    int n = 0;
    End end = End::None;
    int endBar = 0;
    int64_t endLine = 0;
    std::string badDate;
    std::exception_ptr error;
  };

  void cut(std::string_view block) {
    segments_.clear();
    size_t from = 0;
    while (from < block.size()) {
      size_t to = block.size();
      if (block.size() - from > kSegment) {
        if (const void* cr = std::memchr(block.data() + from + kSegment, '\r', block.size() - from - kSegment)) {
          to = static_cast<size_t>(static_cast<const char*>(cr) - block.data()) + 1;
          if (to < block.size() && block[to] == '\n') ++to;
        }
      }
      Segment g;
      g.text = block.substr(from, to - from);
      segments_.push_back(std::move(g));
      from = to;
    }
  }

  static void tally(Segment& g) {
    const LineTally t = tallyLines(g.text);
    if (t.plain) {
      g.lines = t.lines;
      g.nonEmpty = t.nonEmpty;
      return;
    }
    g.lines = g.nonEmpty = 0;
    size_t pos = 0;
    std::string_view line;
    while (nextLine(g.text, pos, line)) {
      ++g.lines;
      g.nonEmpty += !line.empty();
    }
  }

  // The segment's data rows: its non-empty lines from physical line
  // firstData on (walked only when the start row falls inside it).
  int64_t dataRowsFrom(const Segment& g, int64_t firstData) const {
    const int64_t counted = std::min(g.nonEmpty, std::max<int64_t>(count_ - g.row, 0));
    if (firstData == g.lineNo + 1) return counted;
    int64_t rows = 0, row = g.row, lineNo = g.lineNo;
    size_t pos = 0;
    std::string_view line;
    while (nextLine(g.text, pos, line)) {
      ++lineNo;
      if (line.empty()) continue;
      if (++row > count_) break;
      if (lineNo >= firstData) ++rows;
    }
    return rows;
  }

  void readSegment(Segment& g) {
    RowReader rows(layout_, pivot_, series_);
    int64_t lineNo = g.lineNo, row = g.row;
    int n = g.n;
    try {
      size_t pos = 0;
      std::string_view line;
      while (nextLine(g.text, pos, line)) {
        ++lineNo;
        if (line.empty()) continue;
        if (++row > count_) {
          g.end = End::Stop;
          break;
        }
        if (lineNo < layout_.StartRow) continue;
        const int i = ++n;
        if (!rows.read(line, i)) {
          g.end = End::BadDate;
          g.endLine = lineNo;
          g.badDate = std::string(rows.badDate);
          break;
        }
        if (endStop_ && series_.dates[static_cast<size_t>(i)] > endLimit_) {
          g.end = End::Stop;
          break;
        }
      }
    } catch (...) {
      g.end = End::Error;
      g.error = std::current_exception();
    }
    g.endBar = n;
  }

  const ASCIILayout& layout_;
  int32_t pivot_;
  PriceSeries& series_;
  const int64_t count_;
  const bool endStop_;
  const DateTime endLimit_;
  std::vector<Segment> segments_;
  int64_t lineNo_ = 0, row_ = 0;
};

// The message for a file that is no price file of its definition.
std::string notOfDefinitionText(const LoadRequest& request, const std::string& why) {
  const ASCIIType& definition = asciiTypeTable().definition(CLng(request[lr::ListText2]));
  return CStr(request[lr::FileName]) + " could not be read as a price file of the ASCII definition for \"*." +
         definition[adf::Extension] + "\" files in " + definition[adf::Folder] + ": " + why +
         ". The file was left as it was.";
}

void readASCII(ReaderContext& ctx) {
  LoadRequest& request = ctx.request;
  PriceSeries& series = ctx.series;
  ctx.normaliseDates();
  if (ctx.showProgress) setProgress(0);

  const std::string folder = CStr(request[lr::Folder]);
  const std::string name = CStr(request[lr::FileName]);
  ensureASCIITypeTable();
  const ASCIILayout layout = DecodeASCIILayout(CLng(request[lr::ListText2]));
  const int32_t pivot = readY2KPivot();
  int64_t count = 0;
  const std::string path = countLines(ctx, folder, name, count, layout, pivot);
  // A file without a line to read (the bar cannot take a maximum of 0).
  if (count == 0) throw QuietEmpty{};
  loadHost().setProgressMax(static_cast<float>(count));

  if (count > 2147483646) raise(err::Overflow);

  // Sized for every non-empty line; the rows before StartRow are trimmed
  // off at the end with the rest of the room.
  series.clear();
  series.resize(static_cast<int>(count));
  int n = 0;
  int64_t row = 0;   // non-empty lines so far
  int64_t lineNo = 0;  // physical line number
  // The end-date stop, as pastEndDate decides it.
  const LoadWindow& window = ctx.window();
  const bool endStop = window.barCount == 0 && window.end.has_value();
  const DateTime endLimit = endStop ? *window.end + 1.0 : 0.0;
  if (ctx.quiet() && count >= kRowsInPartsFrom) {
    RowsInParts parts(layout, pivot, series, count, endStop, endLimit);
    if (!parts.read(path, n)) {
      showMessageBox("ASCII File Date Format Error", "Date of unknown format. File: " +
                                                         CStr(request[lr::SecurityName]) + "  Row: " +
                                                         std::to_string(parts.lineNo) + "  Date: " + parts.badDate);
      throw QuietEmpty{};
    }
    series.resize(n);
    repairPrices(series, n);
    setProgress(0);
    return;
  }
  RowReader rows(layout, pivot, series);
  RowProgress progress(count);
  ASCIILineReader lines(path);
  std::string_view line;
  while (lines.next(line)) {
    ++lineNo;
    if (!line.empty()) {
      // Lines added since the counting pass (a file still being written)
      // wait for the next load: the arrays hold the lines counted.
      if (++row > count) break;
      progress.set(row);
      if (lineNo >= layout.StartRow) {
        // Bars are numbered by data row, so a blank line among the data
        // neither leaves a gap nor costs the file's last rows.
        const int i = ++n;
        if (!rows.read(line, i)) {
          showMessageBox("ASCII File Date Format Error", "Date of unknown format. File: " +
                                                             CStr(request[lr::SecurityName]) + "  Row: " +
                                                             std::to_string(lineNo) + "  Date: " + std::string(rows.badDate));
          throw QuietEmpty{};
        }
        if (endStop && series.dates[i] > endLimit) break;
      }
    }
    ctx.yieldAndTestAbort();
  }

  series.resize(n);
  repairPrices(series, n);
  setProgress(0);
}

}  // namespace

void LoadFileASCII(LoadRequest& request, PriceSeries& series, bool showProgress) {
  ReaderSteps steps;
  steps.barRepair = false;
  steps.endDateStop = false;
  runReader("frmLoadWindow: LoadFileASCII", request, series, showProgress, steps, [](ReaderContext& ctx) {
    try {
      readASCII(ctx);
    } catch (const NotOfDefinition& e) {
      // One message says it all: the Open dialog adds none of its own.
      if (ctx.showProgress) setProgress(0);
      showMessageBox("ASCII Load Error:", notOfDefinitionText(ctx.request, e.why));
      LoadFailureShown() = true;
      throw QuietEmpty{};
    } catch (const RuntimeError& e) {
      switch (e.number()) {
        case err::Overflow:
          // The load is undone (no bars, the progress bar back at 0) before
          // the message says why.
          ctx.series.clear();
          if (ctx.showProgress) setProgress(0);
          showMessageBox("ASCII Load Error:", kOverflowText);
          throw QuietEmpty{};
        case err::BadFileName:
        case err::FileAlreadyOpen: throw QuietEmpty{};
        default: throw;
      }
    }
  });
}

}  // namespace hv
