#include "shell/status_panels.h"

#include <algorithm>

namespace hv {

namespace {
// The order in which panels get room (1-based panel numbers).
constexpr int kPriority[kStatusPanelCount] = {3, 4, 2, 5, 6, 7, 1};
}  // namespace

StatusPanelWidths statusPanelWidths(int available, const StatusPanelWidths& design, const StatusPanelWidths& text) {
  StatusPanelWidths out{};
  int left = std::max(0, available);
  // First every text, then every design width, each in priority order.
  for (const StatusPanelWidths* wanted : {&text, &design}) {
    for (int panel : kPriority) {
      const auto i = static_cast<size_t>(panel - 1);
      const int more = std::min(left, std::max(0, (*wanted)[i] - out[i]));
      out[i] += more;
      left -= more;
    }
  }
  out[2] += left;
  return out;
}

}  // namespace hv
