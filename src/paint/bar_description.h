// The chart window's caption: the security and the description of its last
// visible bar (chart/bar_description.h, which the order summary quotes too).
#pragma once

#include <string>

#include "chart/chart_document.h"

namespace hv {

// Item 2, " - ", item 3 and the description of the last visible bar (the
// whole part of item 45), joined without further blanks.
std::string chartCaption(const ChartDocument& doc);

}  // namespace hv
