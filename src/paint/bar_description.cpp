/*
 * Builds the chart window's caption.
 */
#include "paint/bar_description.h"

#include <cmath>

#include "base/variant.h"
#include "chart/bar_description.h"

namespace hv {

std::string chartCaption(const ChartDocument& doc) {
  const PPV& ppv = doc.ppv;
  const double last = std::trunc(CDbl(ppv[ppv::LastVisibleBar]));
  // The range test precedes the cast, which is undefined outside int32; NaN fails it too and gives
  // bar 0.
  const int32_t bar = last >= 1 && last <= 2147483647.0 ? static_cast<int32_t>(last) : 0;
  return CStr(ppv[ppv::SecurityName]) + " - " + CStr(ppv[ppv::Symbol]) + TitleBarString(doc.series, ppv, bar);
}

}  // namespace hv
