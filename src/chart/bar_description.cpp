#include "chart/bar_description.h"

#include <cstdint>

#include "base/dates.h"
#include "base/nondecimal.h"
#include "base/variant.h"
#include "chart/ppv.h"
#include "base/runtime_error.h"
#include "base/text.h"

namespace hv {

std::string TitleBarString(const PriceSeries& bars, const ItemArray& ppv, int bar) {
  if (bar < 1 || bar > bars.numBars()) return {};
  const auto p = [&ppv](int64_t v) { return FormatNonDecimalPrice(ppv, Variant(static_cast<double>(v))); };
  const DateTime d = bars.dates[static_cast<size_t>(bar)];
  std::string text(6, ' ');
  text += formatDate(d);
  std::string period = CStr(ppv[ppv::Period]);
  for (char& c : period) c = static_cast<char>(c | 0x20);
  if (period == "n" || period == "h") {
    text += ' ';
    text += formatDateTime(d, "hh:nn");
  }
  const auto k = static_cast<size_t>(bar);
  const std::string volume = std::to_string(bars.volume[k]);
  if (bar == 1)
    return text + "  o:" + p(bars.open[k]) + "  h:" + p(bars.high[k]) + "  L:" + p(bars.low[k]) + "  c:" +
           p(bars.close[k]) + "  v:" + volume;
  const int64_t change = int64_t{bars.close[k]} - bars.close[k - 1];
  if (change < INT32_MIN || change > INT32_MAX) raise(err::Overflow);
  return text + " o:" + p(bars.open[k]) + " h:" + p(bars.high[k]) + " L:" + p(bars.low[k]) + " c:" +
         p(bars.close[k]) + " [" + (change < 0 ? "" : "+") + p(change) + "] v:" + volume;
}

std::string BarInfoText(const PriceSeries& bars, const ItemArray& ppv, int bar) {
  if (bar < 1 || bar > bars.numBars()) return {};
  const auto k = static_cast<size_t>(bar);
  const DateTime d = bars.dates[k];
  std::string text = formatDate(d);
  if (iequals(CStr(ppv[ppv::SecurityName]), "Portfolio Summary")) return text;
  const auto p = [&ppv](int64_t v) { return FormatNonDecimalPrice(ppv, Variant(static_cast<double>(v))); };
  std::string period = CStr(ppv[ppv::Period]);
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
