/*
 * Turns the chart's settings and the page width into numbers the page run can apply: horizontal
 * scales in bars, a pen width, pane bands as shares of the page height, and the footer's left
 * text. The functions keep no state and draw nothing, so they can be called in any order. Bad
 * input is either raised as a runtime error or, in the pane layout, read as 0.
 */
#include "print/page_geometry.h"

#include <algorithm>
#include <cmath>

#include "base/dates.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "base/variant.h"

namespace hv {

PageScales pageScales(const PPV& ppv, double widthTwips, bool pricePaneShown) {
  const double W = std::round(widthTwips);
  // The test is made after rounding, so a width below half a twip raises as well; the negated form
  // also catches NaN.
  if (!(W > 0)) raise(err::DivisionByZero);
  const double first = CDbl(ppv[ppv::FirstVisibleBar]);
  // Slots across the page, both end bars included: bars 101 to 200 with a margin of 5 give 105.
  const double N = CDbl(ppv[ppv::LastVisibleBar]) - first + 1 + CDbl(ppv[ppv::RightMargin]);
  const double L = CDbl(ppv[ppv::LeftScaleShow]) != 0 ? kScaleReserveTwips : 0;
  const double R = CDbl(ppv[ppv::RightScaleShow]) != 0 ? kScaleReserveTwips : 0;
  // With W = 10000 the ladder's share is 0.2, so 100 slots without scale reserves make the page
  // scale 120 wide while the axis scale stays at 100.
  const double C = ppvSwitchOn(ppv[ppv::PPVOVCallsShow]) && pricePaneShown ? kLadderRoomTwips / W : 0;
  PageScales s;
  s.axisLeft = static_cast<float>(first - 0.5 - (L / W) * N);
  s.axisWidth = static_cast<float>(N * (1 + (L + R) / W));
  s.pageLeft = static_cast<float>(first - 0.5 - (L / W) * N * (1 + C));
  s.pageWidth = static_cast<float>(N * (1 + C) * (1 + (L + R) / W));
  s.paneLeft = s.pageLeft;
  s.paneWidth = s.pageWidth;
  return s;
}

int printLineWidth(const PPV& ppv, double widthTwips) {
  if (!ppvSwitchOn(ppv[ppv::PPVUseThickLines])) return 1;
  const double W = std::round(widthTwips);
  const double span = CDbl(ppv[ppv::LastVisibleBar]) + CDbl(ppv[ppv::RightMargin]) - CDbl(ppv[ppv::FirstVisibleBar]);
  // For W = 12000, a span of 120 and a thickness of 5, x is 100 and the width 1.
  const double x = W / std::max(1.0, span) * CDbl(ppv[ppv::PPVPrintThickness]) / 5;
  static constexpr struct {
    double limit;
    int width;
  } ladder[] = {{100, 1},     {400, 2},     {900, 3},     {1300, 4},     {1700, 5},     {2500, 7},
                {3500, 9},    {5000, 11},   {7500, 13},   {10000, 16},   {15000, 19},   {25000, 21},
                {35000, 24},  {50000, 28},  {75000, 32},  {100000, 36},  {150000, 40},  {250000, 45},
                {350000, 50}, {500000, 55}, {750000, 60}};
  // The first row whose limit is not below x wins, so limits are inclusive and the rows must stay
  // in ascending order: 100 gives 1, 101 gives 2.
  for (const auto& row : ladder)
    if (x <= row.limit) return row.width;
  return 70;
}

std::vector<PaneBand> paneBands(const InnerWindowLayout& layout, int count, double stripFraction,
                                double footerFraction) {
  auto at = [](const auto& v, int i) { return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : 0; };
  std::vector<PaneBand> bands;
  double sum = 0;
  for (int p = 1; p <= count; ++p) {
    const int k = at(layout.IWDisplayOrder, p);
    if (at(layout.IWVisible, k) == 0 || !(at(layout.IWHeight, k) > 0)) continue;
    // Until the second loop runs, share holds the raw screen height.
    bands.push_back({k, p, at(layout.IWHeight, k), 0});
    sum += at(layout.IWHeight, k);
  }
  const double area = 1 - stripFraction - footerFraction;
  double offset = 0;
  for (PaneBand& b : bands) {
    // Heights 3 and 1 with strip and footer at 0.1 each leave an area of 0.8: shares 0.6 and 0.2,
    // offsets 0 and 0.6. The sum cannot be 0 here, since only positive heights were added.
    b.share = area * b.share / sum;
    b.offset = offset;
    offset += b.share;
  }
  return bands;
}

std::string footerLeftText(const PPV& ppv, const PriceSeries& bars, int first, int last) {
  auto date = [&](int bar) {
    if (bar < 0 || static_cast<size_t>(bar) >= bars.dates.size()) raise(err::SubscriptOutOfRange);
    return bars.dates[static_cast<size_t>(bar)];
  };
  const std::string period = CStr(ppv[ppv::Period]);
  const bool intraday = iequals(period, "n") || iequals(period, "h");
  auto text = [&](int bar) {
    const DateTime d = date(bar);
    std::string t = formatDateTime(d, "dd-mmm-yy");
    if (intraday) t += " at " + formatDateTime(d, "hh:nn");
    return t;
  };
  return CStr(ppv[ppv::SecurityName]) + ":   " + text(first) + " to " + text(last);
}

}  // namespace hv
