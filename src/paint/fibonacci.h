// Fibonacci retracement sets: the points the user gave on a price pane and
// the lines drawn between them.
#pragma once

#include <array>
#include <cstdint>

namespace hv {

struct ChartView;

// The first and the second bar of Fibonacci set k (1 to 10) in slot k, 0
// when not given; slots 0 and 11 are never used. Shared by every chart.
inline std::array<int32_t, 12> FiboPoint1Bars{};
inline std::array<int32_t, 12> FiboPoint2Bars{};

// Draws the complete sets into the chart's price pane, whose series scale
// the painter has set. Errors are reported as "Chart: draw_fibo".
void draw_fibo(ChartView& view);

}  // namespace hv
