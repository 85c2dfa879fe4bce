// Which panes a chart shows, in which order from the top and with which
// share of the pane area. The arrays grow as the panes are loaded (one per
// pane kind, 1 to kIWCount); element 0 of the per-kind arrays is unused
// except in the saved copy, where SavedIWHeight[0] is -1 while a copy taken
// at a maximise is held and 0 when none is.
#pragma once

#include <cstdint>
#include <vector>

#include "base/item_array.h"

namespace hv {

// Pane kinds, also the index of a pane's value range (YScaleMax/YScaleMin).
namespace pane {
inline constexpr int Price = 1;
inline constexpr int Volume = 2;
inline constexpr int AO = 3;
inline constexpr int AC = 4;
inline constexpr int Gator = 5;
inline constexpr int RSI = 6;
}  // namespace pane

// The number of pane kinds (IWCount; PPV item 46).
inline constexpr int kIWCount = 6;

struct InnerWindowLayout {
  // Share of the pane area per kind; default layouts give hidden kinds a
  // negative share, and a kind hidden later keeps its share.
  std::vector<float> IWHeight{0.0f};
  // The kind shown at each position from the top (1-based; element 0 unused).
  std::vector<int32_t> IWDisplayOrder{0};
  // Per kind: -1 shown, 0 hidden.
  std::vector<int32_t> IWVisible{0};
  // Copies of IWHeight and IWVisible taken when one pane was maximised.
  std::vector<float> SavedIWHeight{0.0f};
  std::vector<int32_t> SavedIWVisible{0};
  // All panes are loaded; splitter handling does nothing before.
  bool IWLoaded = false;
};

// The Open dialog's two options that decide a new chart's default layout.
struct LayoutOptions {
  bool showAllSubgraphs = false;
  bool privateTutorialMode = true;
};

// --- Loading and defaults ----------------------------------------------------
// Prepares pane kind k: grows the per-kind arrays to k (kind k shown at
// position k) and drops any saved copy; all loaded once k is the last kind.
void LoadInnerWindow(InnerWindowLayout& layout, int k, int count = kIWCount);
// The default shares of the six kinds for the options (negative: hidden).
void SetDefaultIWHeights(InnerWindowLayout& layout, const LayoutOptions& options);
// The default layout: default shares, each kind shown when its share is
// positive.
void SetIWVisibleFromHeights(InnerWindowLayout& layout, const LayoutOptions& options, int count = kIWCount);
// Loads every pane and takes the layout saved as the default for new charts
// ("CHTProperties"), or the default layout when none was saved. A saved
// layout whose shown shares do not add up to 1 +- 0.02 shows every pane at
// 1/count; one whose order is not a permutation of 1..count takes the kind
// order. "Chart: OpenDefaultInnerWindows" (a stored value that is no number
// is reported; the layout keeps what was set before it).
void OpenDefaultInnerWindows(InnerWindowLayout& layout, const LayoutOptions& options, int count = kIWCount);
// Saves the layout and the radar switch (item 18) as the default for new
// charts. "Chart: saveCHTProperties".
void saveCHTProperties(const InnerWindowLayout& layout, const ItemArray& ppv, int count = kIWCount);

// --- Changes by the title bars -------------------------------------------------
// Moves the dragged kind to the position of the target kind; the panes in
// between close the gap. Target 0 (the date strip) or the dragged kind itself
// changes nothing. Returns whether the order changed.
bool IWChangeOrder(InnerWindowLayout& layout, int targetKind, int draggedKind);
// The number of shown panes.
int countVisibleIW(const InnerWindowLayout& layout);
// Which title-bar button lies under x (pixels from the bar's left edge) on a
// bar `width` pixels wide: with one pane shown the restore button covers the
// last 15 pixels; with more, maximise the last 15 and minimise the 14 before.
enum class TitleBarButton { None, Restore, Maximise, Minimise };
TitleBarButton titleBarButtonAt(int x, int width, int shownPanes);
// Maximise: keeps a copy of the shares and visibility, then shows only kind.
void maximiseInnerWindow(InnerWindowLayout& layout, int kind);
// Restore: puts the saved copy back (the copy stays held); false when none
// is held (the caller then applies the default layout).
bool restoreInnerWindows(InnerWindowLayout& layout);
// Hides kind and gives its share in equal parts to the other shown panes.
// The last shown pane stays.
void hideInnerWindow(InnerWindowLayout& layout, int kind);
// The rounding remainder of the pane heights for a total height: the sum of
// share * total - Int(share * total) over every kind, hidden ones too
// (single precision).
float HeightErrorAdjust(const InnerWindowLayout& layout, float total);

// --- Placement ---------------------------------------------------------------
// Where the window puts one shown pane inside the pane area: its title bar
// (when title bars are shown) at titleTop, the pane below it.
struct PanePlace {
  int kind = 0;
  int titleTop = 0;
  int top = 0;
  int height = 0;
};
// Stacks the shown panes from the top in display order, each taking its share
// of the room left after the title bars and the gaps between panes; the
// rounding remainder goes to the last pane, so the panes fill the area.
std::vector<PanePlace> stackInnerWindows(const InnerWindowLayout& layout, int areaHeight, int titleBarHeight,
                                         int gap);

}  // namespace hv
