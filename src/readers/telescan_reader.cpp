// Telescan price files (".hqt"): a text report whose first 5000 characters
// are passed over, then a fixed table header line, one line that is not a
// row, and the daily rows, oldest first. Fields are taken by character
// position in the trimmed row (mm/dd/yy, then open, high, low and close in
// ten characters each, the volume after them).
#include <string>
#include <string_view>

#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "base/variant.h"
#include "readers/decoders.h"
#include "readers/reader_context.h"
#include "readers/readers.h"
#include "readers/record_reader.h"

namespace hv {

namespace {

constexpr size_t kOpeningPart = 5000;
constexpr double kRowLength = 65;  // a row and its line break
constexpr std::string_view kHeaderLine =
    "DATE          OPEN      HIGH       LOW     CLOSE         VOLUME";

// Lines of a text, ending at CR, LF or CR LF.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}
  bool atEnd() const { return pos_ >= text_.size(); }
  // The next line; error 62 at the end of the text.
  std::string_view next() {
    if (atEnd()) raise(err::InputPastEnd);
    const size_t end = text_.find_first_of("\r\n", pos_);
    const size_t stop = end == std::string_view::npos ? text_.size() : end;
    std::string_view line = text_.substr(pos_, stop - pos_);
    pos_ = stop;
    if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    return line;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// Leading and trailing blanks removed (blanks only: fields are positional).
std::string_view trimBlanks(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// A number field: thousands separators removed, then its leading number.
double numberField(std::string_view row, size_t first, size_t count) {
  std::string text(midChars(row, first, count));
  if (text.find(',') != std::string::npos) StripThousandsSeparators(text);
  return val(text);
}

// A date part: an integer, error 13 when the characters are no number.
int dateField(std::string_view row, size_t first) { return CInt(Variant(midChars(row, first, 2))); }

bool passedOver(std::string_view row) {
  if (row.empty()) return true;
  return lowerAscii(row).find("price not available") != std::string::npos;
}

}  // namespace

void LoadFileTS(LoadRequest& request, PriceSeries& series, bool showProgress) {
  runReader("frmLoadWindow: LoadFileTS", request, series, showProgress, {}, [](ReaderContext& ctx) {
    ctx.normaliseDates();
    const auto path = resolveFile(CStr(ctx.request[lr::Folder]), CStr(ctx.request[lr::FileName]));
    if (!path) raise(err::FileNotFound);
    const RecordReader file = RecordReader::open(*path);
    const std::string whole = file.readAll();
    const std::string_view text = whole;
    // The opening part must be there in full.
    if (text.size() < kOpeningPart) raise(err::InputPastEnd);
    const double n = static_cast<double>(text.size()) / kRowLength;
    ctx.start(n);

    LineCursor lines(text.substr(kOpeningPart));
    while (!iequals(lines.next(), kHeaderLine)) {
    }
    lines.next();  // the line under the header is no row

    PriceSeries& s = ctx.series;
    while (!lines.atEnd()) {
      const std::string_view row = trimBlanks(lines.next());
      if (!passedOver(row)) {
        const int k = ctx.beginBar(ctx.bars() + 1);
        const int month = dateField(row, 1);
        const int day = dateField(row, 4);
        const int yy = dateField(row, 7);
        s.dates[k] = dateSerial(yy >= 0 && yy <= 29 ? 2000 + yy : 1900 + yy, month, day);
        s.open[k] = fixedPrice(numberField(row, 11, 10));
        s.high[k] = fixedPrice(numberField(row, 21, 10));
        s.low[k] = fixedPrice(numberField(row, 31, 10));
        s.close[k] = fixedPrice(numberField(row, 41, 10));
        s.volume[k] = wholeVolume(numberField(row, 51, 99));
        if (!ctx.endBar(k)) break;
      }
      ctx.yieldAndTestAbort();
    }
    ctx.finish();
  });
}

}  // namespace hv
