#include "paint/bar_description.h"

#include <cmath>

#include "base/dates.h"
#include "base/nondecimal.h"
#include "base/text.h"
#include "base/variant.h"

namespace hv {

namespace {
// The change of the close: -1 is the price text's own answer for -1, so a
// one-unit fall is written as the sign and the text of one unit.
std::string changeText(const PPV& ppv, int64_t change) {
  if (change == -1) return "-" + FormatNonDecimalPrice(ppv, Variant(1.0));
  const std::string text = FormatNonDecimalPrice(ppv, Variant(static_cast<double>(change)));
  return change < 0 ? text : "+" + text;
}
}  // namespace

std::string TitleBarString(const ChartDocument& doc, int32_t bar) {
  const PriceSeries& s = doc.series;
  if (bar < 1 || bar > s.numBars()) return "";
  const PPV& ppv = doc.ppv;
  const auto bi = static_cast<size_t>(bar);
  auto price = [&](int32_t v) { return FormatNonDecimalPrice(ppv, Variant(v)); };
  const DateTime d = s.dates[bi];
  std::string text = "      " + formatDate(d);
  const std::string period = CStr(ppv[ppv::Period]);
  if (iequals(period, "n") || iequals(period, "h")) text += " " + formatDateTime(d, "hh:nn");
  const std::string volume = std::to_string(s.volume[bi]);
  if (bar == 1) {
    return text + "  o:" + price(s.open[bi]) + "  h:" + price(s.high[bi]) + "  L:" + price(s.low[bi]) +
           "  c:" + price(s.close[bi]) + "  v:" + volume;
  }
  const int64_t change = static_cast<int64_t>(s.close[bi]) - s.close[bi - 1];
  return text + " o:" + price(s.open[bi]) + " h:" + price(s.high[bi]) + " L:" + price(s.low[bi]) +
         " c:" + price(s.close[bi]) + " [" + changeText(ppv, change) + "] v:" + volume;
}

std::string chartCaption(const ChartDocument& doc) {
  const PPV& ppv = doc.ppv;
  const double last = std::trunc(CDbl(ppv[ppv::LastVisibleBar]));
  const int32_t bar = last >= 1 && last <= 2147483647.0 ? static_cast<int32_t>(last) : 0;
  return CStr(ppv[ppv::SecurityName]) + " - " + CStr(ppv[ppv::Symbol]) + TitleBarString(doc, bar);
}

}  // namespace hv
