/*
 * Turns a pointer position over a pane into a bar text and a value text and puts them on the
 * status bar. readoutTexts reads the visible range from the document on each call, lets barText
 * name the bar or margin slot and picks the number format by pane. showReadout then compares each
 * text with its panel before writing.
 */
#include "interaction/bar_readout.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "base/nondecimal.h"
#include "base/text.h"
#include "base/variant.h"
#include "chart/bar_description.h"
#include "chart/inner_window_layout.h"
#include "chart/ppv.h"

namespace hv {

std::string readoutNumber(double value) {
  if (!std::isfinite(value)) return "";
  // Five decimals, rounded; the length covers any finite double.
  std::vector<char> buf(400);
  std::snprintf(buf.data(), buf.size(), "%.5f", value);
  std::string s(buf.data());
  // The sign comes off first so that the test for a lone zero also works for negatives: -0.25
  // prints as -0.25000, splits into 0 and 25 and ends as -.25.
  const bool negative = s[0] == '-';
  if (negative) s.erase(0, 1);
  const size_t point = s.find('.');
  std::string whole = s.substr(0, point);
  std::string decimals = s.substr(point + 1);
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  if (whole == "0") whole.clear();
  std::string out = whole + "." + decimals;
  // A value that rounds to nothing has no sign.
  if (negative && out != ".") out.insert(0, "-");
  return out;
}

namespace {

// The bar under x, or "+n" for the n-th slot past the last visible bar.
std::string barText(const ChartDocument& doc, double x, double leftEdge) {
  const double last = CDbl(doc.ppv[ppv::LastVisibleBar]);
  if (x >= leftEdge && x <= last + 0.5) {
    // Rounds to the nearest bar, so 49.5 up to just under 50.5 means bar 50.
    const double bar = std::floor(x + 0.5);
    return bar >= 1 && bar <= doc.NumBars() ? BarInfoText(doc.series, doc.ppv, static_cast<int>(bar)) : "";
  }
  if (x > last + 0.5) {
    const double slots = std::floor(x - last + 0.5);
    // With the last bar at 100, x = 101.2 gives +1 and 101.6 gives +2. The upper bound keeps the
    // cast to a 64-bit integer in range.
    return std::isfinite(slots) && slots < 1e15 ? "+" + std::to_string(static_cast<int64_t>(slots)) : "";
  }
  return "";
}

}  // namespace

ReadoutTexts readoutTexts(const ChartDocument& doc, int index, float x, float y) {
  ReadoutTexts t;
  const double first = CDbl(doc.ppv[ppv::FirstVisibleBar]);
  if (index == 0) {
    t.bar = barText(doc, x, first);
    return t;
  }
  t.bar = barText(doc, x, first - 0.5);
  switch (index) {
    case pane::Price:
      t.value = FormatNonDecimalPrice(doc.ppv, Variant(y));
      break;
    case pane::Volume:
    case pane::RSI:
      t.value = readoutNumber(y);
      break;
    case pane::AO:
    case pane::AC:
    case pane::Gator: {
      const double divisor = CDbl(doc.ppv[ppv::PriceDivisor]);
      if (divisor != 0) t.value = readoutNumber(y / divisor);
      break;
    }
    default:
      break;
  }
  return t;
}

namespace {
// Without a reader for the panel its text counts as empty, so any non-empty text is written on
// every call.
void setPanelIfChanged(ChartView& view, int panel, const std::string& text) {
  if (!view.setStatusPanelText) return;
  const std::string now = view.statusPanelText ? view.statusPanelText(panel) : std::string();
  if (!iequals(now, text)) view.setStatusPanelText(panel, text);
}
}  // namespace

void showReadout(ChartView& view, const ReadoutTexts& texts) {
  setPanelIfChanged(view, 3, texts.bar);
  setPanelIfChanged(view, 4, texts.value);
}

}  // namespace hv
