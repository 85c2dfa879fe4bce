// AIQ bar files (<symbol>.DTA): a 128-byte security record (the file mark
// "ZAIQZ", the layout and price letters, the day number of the first slot),
// then from byte 1024 (1424 for an early-start file, whose first day is
// negative) one undated slot per weekday, oldest first. The two letters pick
// the record layout: 20-byte records in blocks of 25 with a 12-byte trailer,
// or 16-byte records without; prices as a whole part and a fraction written
// out as decimal digits ("D", "F", "4") or as whole numbers ("I").
#include "readers/aiq_reader.h"

#include <algorithm>
#include <string>

#include "base/checked.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "base/variant.h"
#include <optional>

#include "readers/aiq_days.h"
#include "readers/decoders.h"
#include "readers/reader_context.h"
#include "readers/readers.h"
#include "readers/record_reader.h"

namespace hv {

namespace {

constexpr int64_t kDataStart = 1024;
constexpr int64_t kEarlyDataStart = 1424;
constexpr int64_t kBlockSlots = 25;
constexpr int64_t kBlockTrailer = 12;
constexpr int32_t kNotAnAIQFile = -9999;

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

enum class Encoding { D, F, Four, Whole };

struct Layout {
  Encoding encoding;
  int64_t recordSize;  // 20 blocked, 16 unblocked
  int64_t volumeAt;
  bool blocked() const { return recordSize == 20; }
};

// The layout of the two letters; none when they are not readable.
std::optional<Layout> layoutOf(char layoutLetter, char priceLetter) {
  const bool f = upper(layoutLetter) == 'F';
  switch (upper(priceLetter)) {
    case 'D': return f ? Layout{Encoding::D, 20, 16} : Layout{Encoding::D, 16, 12};
    case 'F': return f ? Layout{Encoding::F, 20, 16} : Layout{Encoding::F, 16, 12};
    case 'I': return f ? std::nullopt : std::optional<Layout>(Layout{Encoding::Whole, 20, 16});
    case '4': return f ? std::nullopt : std::optional<Layout>(Layout{Encoding::Four, 20, 16});
    default: return std::nullopt;
  }
}

// Where slot i (1-based) starts. Blocked layouts have a trailer after every
// 25 records counted from the first slot, for early-start files too; the
// slot count and the read use this one placement.
int64_t slotStart(const Layout& layout, int64_t base, int64_t i) {
  const int64_t trailers = layout.blocked() ? (i - 1) / kBlockSlots * kBlockTrailer : 0;
  return base + layout.recordSize * (i - 1) + trailers;
}

// The whole slots in a data area of the given size.
int64_t wholeSlots(const Layout& layout, int64_t area) {
  if (area <= 0) return 0;
  if (!layout.blocked()) return area / layout.recordSize;
  const int64_t blockSize = kBlockSlots * layout.recordSize + kBlockTrailer;
  return area / blockSize * kBlockSlots + std::min(kBlockSlots, area % blockSize / layout.recordSize);
}

// A price of whole part and fraction as the decimal text it is written as,
// read by the leading-number rule, x 10000.
int32_t pairPrice(Encoding e, int32_t whole, int32_t fraction) {
  std::string digits;
  switch (e) {
    case Encoding::D: digits = fraction == 0 ? "0" : std::to_string(100 * fraction); break;
    case Encoding::F: digits = std::to_string(32 * fraction); break;
    case Encoding::Four: digits = fraction == 0 ? "0" : std::to_string(10000 * fraction + 5); break;
    case Encoding::Whole: break;
  }
  return fixedPrice(val(std::to_string(whole) + "." + digits));
}

// Open, high, low, close (in that order) of the record.
void decodePrices(const Layout& layout, const char* rec, int32_t out[4]) {
  for (int f = 0; f < 4; ++f) {
    switch (layout.encoding) {
      case Encoding::Whole: out[f] = fixedPrice(le32(rec + 4 * f)); break;
      case Encoding::Four: out[f] = pairPrice(Encoding::Four, le16(rec + 4 * f), le16(rec + 4 * f + 2)); break;
      default:
        out[f] = pairPrice(layout.encoding, le16(rec + 3 * f), static_cast<unsigned char>(rec[3 * f + 2]));
        break;
    }
  }
}

// The close's whole part (for "I" the close), which tells an empty slot.
int32_t closeMark(const Layout& layout, const char* rec) {
  switch (layout.encoding) {
    case Encoding::Whole: return le32(rec + 12);
    case Encoding::Four: return le16(rec + 12);
    default: return le16(rec + 9);
  }
}

struct BarFile {
  AIQSecurityRecord header;
  Layout layout;
  int64_t base;
};

// The header and layout of an AIQ bar file; none when it is not one.
std::optional<BarFile> barFileOf(const RecordReader& file) {
  if (!file.holds(0, AIQSecurityRecord::kSize)) return std::nullopt;
  BarFile b{AIQSecurityRecord::parse(file.bytes(0, AIQSecurityRecord::kSize)), {}, 0};
  if (!b.header.isBarFile()) return std::nullopt;
  const auto layout = layoutOf(b.header.layoutLetter, b.header.priceLetter);
  if (!layout) return std::nullopt;
  b.layout = *layout;
  b.base = b.header.firstDay < 0 ? kEarlyDataStart : kDataStart;
  return b;
}

int32_t slotCount(const RecordReader& file, const BarFile& b) {
  const double area = static_cast<double>(file.size() - kDataStart);
  double n;
  if (b.layout.blocked())
    n = roundHalfEven(area / 512.0 * kBlockSlots) - (b.header.firstDay < 0 ? 20 : 0);
  else
    n = roundHalfEven(area / 16.0) - (b.header.firstDay < 0 ? 25 : 0);
  // A partial record at the end is no slot.
  n = std::min(n, static_cast<double>(wholeSlots(b.layout, file.size() - b.base)));
  if (n < 1) return static_cast<int32_t>(std::max(n, -2147483647.0));
  const auto count = static_cast<int64_t>(n);
  for (int64_t i = count; i >= 1; --i)
    if (closeMark(b.layout, file.bytes(slotStart(b.layout, b.base, i), b.layout.recordSize).data()) != 0)
      return static_cast<int32_t>(i);
  return static_cast<int32_t>(count);
}

}  // namespace

int32_t ReadAIQIndex(const std::string& path) {
  if (!fileExists(path)) return -err::FileNotFound;
  const RecordReader file = RecordReader::open(path);
  const auto b = barFileOf(file);
  if (!b) return kNotAnAIQFile;
  return slotCount(file, *b);
}

void LoadFileAIQ(LoadRequest& request, PriceSeries& series, bool showProgress) {
  ReaderSteps steps;
  steps.endDateStop = false;
  runReader("frmLoadWindow: LoadFileAIQ", request, series, showProgress, steps, [](ReaderContext& ctx) {
    // Dates that are no dates are emptied; the range is cut later by the
    // series selection, so nothing else of the request is read.
    for (int item : {lr::LastDate, lr::FirstDate})
      if (!IsDate(ctx.request[item])) ctx.request[item] = Variant();

    const auto path = resolveFile(CStr(ctx.request[lr::Folder]), CStr(ctx.request[lr::FileName]));
    if (!path) throw QuietEmpty{};
    const RecordReader file = RecordReader::open(*path);
    const auto b = barFileOf(file);
    if (!b) throw QuietEmpty{};
    const int32_t n = slotCount(file, *b);
    if (n < 1) throw QuietEmpty{};

    ctx.start(n);
    PriceSeries& s = ctx.series;
    for (int64_t i = 1; i <= n; ++i) {
      const int k = ctx.beginBar(static_cast<double>(i));
      const char* rec = file.bytes(slotStart(b->layout, b->base, i), b->layout.recordSize).data();
      int32_t prices[4];
      decodePrices(b->layout, rec, prices);
      s.open[k] = prices[0];
      s.high[k] = prices[1];
      s.low[k] = prices[2];
      s.close[k] = prices[3];
      s.volume[k] = le32(rec + b->layout.volumeAt);
      ctx.endBar(k);
      ctx.yieldAndTestAbort();
    }
    ctx.finish();

    // Slots carry no dates: each bar is the next weekday after the one
    // before, a Saturday or Sunday moved on by two days.
    const int16_t firstDay = b->header.firstDay;
    const DateTime day1 = AIQDaySerial(firstDay, firstDay);
    s.dates[1] = day1;
    double offset = 0;
    for (int j = 2; j <= n; ++j) {
      offset += 1;
      const int wd = weekday(day1 + offset);  // 1 Sunday .. 7 Saturday
      if (wd == 1 || wd == 7) offset += 2;
      s.dates[static_cast<size_t>(j)] = day1 + offset;
    }

    // Leading slots without open and close are dropped.
    int lead = 0;
    while (lead < n && s.open[static_cast<size_t>(lead) + 1] == 0 && s.close[static_cast<size_t>(lead) + 1] == 0) ++lead;
    if (lead == n) throw QuietEmpty{};
    if (lead > 0) {
      const auto drop = [lead](auto& v) { v.erase(v.begin() + 1, v.begin() + 1 + lead); };
      drop(s.dates);
      drop(s.open);
      drop(s.high);
      drop(s.low);
      drop(s.close);
      drop(s.volume);
    }
  });
}

}  // namespace hv
