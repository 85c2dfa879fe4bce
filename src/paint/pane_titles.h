// The titles of a chart's panes: the security's name (and expiry) in the
// price pane, the indicator's caption in the others, printed in the pane's
// top-left corner unless the frame shows a title bar above the pane.
#pragma once

#include <cstdint>
#include <string>

#include "base/variant.h"
#include "chart/chart_view.h"
#include "chart/ppv.h"

namespace hv {

class Surface;

// The caption of pane kind 2 to 6 ("Volume", "AO", "AC", "Gator Oscillator",
// "RSI"); the empty value for the price pane and any other kind.
Variant IndicatorWindowCaption(int32_t kind);
// The number of pane kinds: the 16-bit integer 6.
Variant InnerWindowKinds();

// The price pane's title: item 2 trimmed, followed by " - " and the trimmed
// expiry (item 11) unless that is empty or "Any" in any letter case.
std::string priceWindowTitle(const PPV& ppv);

// Prints title and one blank at the left edge of the first visible bar's
// slot and the pane's top edge, in the title font and colour (items 52 to
// 54), unless the pane's title bar is shown. A font name the surface
// refuses is skipped; other errors go to the caller.
void PrintWindowTitle(ChartView& view, Surface& pane, const std::string& title, int32_t kind);
// The price pane's title into pane 1.
void PrintPriceWindowTitle(ChartView& view);

}  // namespace hv
