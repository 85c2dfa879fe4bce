#include "shell/status_panels.h"

#include <algorithm>

namespace hv {

namespace {
// The orders in which panels get room (1-based panel numbers): their texts,
// the bar read-out and the price first; then their design widths, panel 3
// last, as it takes what is left anyway.
constexpr int kTextOrder[kStatusPanelCount] = {3, 4, 2, 5, 6, 7, 1};
constexpr int kDesignOrder[kStatusPanelCount] = {4, 2, 5, 6, 7, 1, 3};

void give(StatusPanelWidths& out, int& left, const StatusPanelWidths& wanted, const int (&order)[kStatusPanelCount]) {
  for (int panel : order) {
    const auto i = static_cast<size_t>(panel - 1);
    const int more = std::min(left, std::max(0, wanted[i] - out[i]));
    out[i] += more;
    left -= more;
  }
}
}  // namespace

StatusPanelWidths statusPanelWidths(int available, const StatusPanelWidths& design, const StatusPanelWidths& text) {
  StatusPanelWidths out{};
  int left = std::max(0, available);
  give(out, left, text, kTextOrder);
  give(out, left, design, kDesignOrder);
  out[2] += left;
  return out;
}

}  // namespace hv
