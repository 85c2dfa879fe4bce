/*
 * Builds two one-line texts for a bar of a price series, one with the change of the close and one
 * without. Both write prices through FormatNonDecimalPrice with the caller's vector, and both take
 * the period from that vector to decide whether the time is shown. They keep no state between
 * calls.
 */
#include "chart/bar_description.h"

#include <cstdint>

#include "base/dates.h"
#include "base/nondecimal.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "base/variant.h"
#include "chart/ppv.h"

namespace hv {

namespace {
// The change of the close: -1 is the price text's own answer for -1, so a
// one-unit fall is written as the sign and the text of one unit.
std::string changeText(const ItemArray& ppv, int64_t change) {
  if (change == -1) return "-" + FormatNonDecimalPrice(ppv, Variant(1.0));
  const std::string text = FormatNonDecimalPrice(ppv, Variant(static_cast<double>(change)));
  // A negative price text brings its own minus sign, so only a zero or positive change has a sign
  // added.
  return change < 0 ? text : "+" + text;
}
}  // namespace

std::string TitleBarString(const PriceSeries& bars, const ItemArray& ppv, int bar) {
  if (bar < 1 || bar > bars.numBars()) return {};
  const auto p = [&ppv](int64_t v) { return FormatNonDecimalPrice(ppv, Variant(static_cast<double>(v))); };
  const auto k = static_cast<size_t>(bar);
  const DateTime d = bars.dates[k];
  std::string text = "      " + formatDate(d);
  const std::string period = CStr(ppv[ppv::Period]);
  if (iequals(period, "n") || iequals(period, "h")) text += " " + formatDateTime(d, "hh:nn");
  const std::string volume = std::to_string(bars.volume[k]);
  if (bar == 1)
    return text + "  o:" + p(bars.open[k]) + "  h:" + p(bars.high[k]) + "  L:" + p(bars.low[k]) + "  c:" +
           p(bars.close[k]) + "  v:" + volume;
  // Widening the first close makes the whole subtraction 64-bit. Bar 1 has already returned, so k
  // - 1 is at least 1 here.
  const int64_t change = int64_t{bars.close[k]} - bars.close[k - 1];
  return text + " o:" + p(bars.open[k]) + " h:" + p(bars.high[k]) + " L:" + p(bars.low[k]) + " c:" +
         p(bars.close[k]) + " [" + changeText(ppv, change) + "] v:" + volume;
}

std::string BarInfoText(const PriceSeries& bars, const ItemArray& ppv, int bar) {
  if (bar < 1 || bar > bars.numBars()) return {};
  const auto k = static_cast<size_t>(bar);
  const DateTime d = bars.dates[k];
  std::string text = formatDate(d);
  if (iequals(CStr(ppv[ppv::SecurityName]), "Portfolio Summary")) return text;
  const auto p = [&ppv](int64_t v) { return FormatNonDecimalPrice(ppv, Variant(static_cast<double>(v))); };
  std::string period = CStr(ppv[ppv::Period]);
  // Setting bit 0x20 turns 'N' (0x4E) into 'n' (0x6E) and 'H' into 'h'. It alters some characters
  // that aren't letters too, so the result serves only for the comparison below.
  for (char& c : period) c = static_cast<char>(c | 0x20);
  if (period == "n" || period == "h") text += " " + formatDateTime(d, "hh:nn");
  text += "  O:" + p(bars.open[k]);
  text += " H:" + p(bars.high[k]);
  text += " L:" + p(bars.low[k]);
  text += " C:" + p(bars.close[k]);
  text += " V:" + std::to_string(bars.volume[k]);
  return text;
}

}  // namespace hv
