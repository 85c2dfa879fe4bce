// The tabs of the chart's two property dialogs: how many each has, which one
// it shows when its opener chooses none, and the one each remembers under
// key "Tab" of its section ("Indicators", "CHTProperties"). The chart's
// menus and the dialogs read a remembered tab through storedTab alone, so a
// stored text that names no tab opens the reader's own default and never
// keeps a dialog from opening.
#pragma once

namespace hv {

// OVProperties. Opened with no tab chosen it shows the "&BL" tab; the
// "Indicator Properties..." commands open the remembered tab, by default
// "&General".
inline constexpr int kIndicatorTabCount = 11;
inline constexpr int kIndicatorDefaultTab = 3;
inline constexpr int kIndicatorMenuTab = 7;

// ChartProperties. A remembered tab that names none opens the first.
inline constexpr int kChartTabCount = 7;
inline constexpr int kChartDefaultTab = 0;

// The tab stored under key "Tab" of section when it is a whole number from 0
// to count - 1 (blanks around it allowed), else fallback: a missing key, a
// text that is no number, a fraction or a number out of range. Shows nothing.
int storedTab(const char* section, int count, int fallback);
// Writes tab as decimal text under key "Tab" of section and syncs the store.
void storeTab(const char* section, int tab);

}  // namespace hv
