// Fibonacci retracement sets: the points the user gave on a price pane and
// the lines drawn between them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace hv {

struct ChartView;
struct PriceSeries;

// The first and the second bar of Fibonacci set k (1 to 10) in slot k, 0
// when not given; slots 0 and 11 are never used. Shared by every chart.
inline std::array<int32_t, 12> FiboPoint1Bars{};
inline std::array<int32_t, 12> FiboPoint2Bars{};
// The number of sets started (0 to 10); the last one may still lack points.
inline int32_t PointEntryStep = 0;

// The seven lines of one set on a chart's bars, from bar x1 to bar x2 at
// value y each: the swing's top and bottom, then the levels 0.141, 0.382,
// 0.5, 0.618 and 0.859 of the swing. The swing runs from the first bar's
// high when it is the higher high (falling), else from its low (rising), to
// the second bar's high when that is the higher high, else its low. Empty
// when the set does not lie within 1 <= p1 <= p2 <= the chart's bars, or
// starts at or after the last visible bar; the lines stop there.
struct FiboLine {
  double x1, x2;
  float y;
};
std::vector<FiboLine> fiboLines(const PriceSeries& bars, int32_t p1, int32_t p2, double lastVisibleBar);

// Draws the complete sets into the chart's price pane, whose series scale
// the painter has set, in magenta with the pane's pen. The stored pair of a
// set given right to left is put in bar order. Sets are shared by all
// charts: one this chart's bars do not reach is passed over, as is the set
// still being entered. Errors are reported as "Chart: draw_fibo".
void draw_fibo(ChartView& view);

}  // namespace hv
