// How StatusBar1's seven panels share the status bar's width. Every panel
// wants its design width, or its text's width when the text is wider. When
// the bar is too narrow for all of that, the texts come first, panel 3 (the
// bar read-out) and panel 4 (the price at the pointer) before the others,
// and a panel never takes room another panel's text needs; panel 3, which
// takes what is left over, is the first to give up its design width.
#pragma once

#include <array>

namespace hv {

inline constexpr int kStatusPanelCount = 7;
using StatusPanelWidths = std::array<int, kStatusPanelCount>;  // panel 1 at index 0

// Pixel widths of the panels for a bar `available` pixels wide (the gaps
// between panels already taken off). `design` and `text` are the panels'
// design widths and the widths their present texts need.
StatusPanelWidths statusPanelWidths(int available, const StatusPanelWidths& design, const StatusPanelWidths& text);

}  // namespace hv
