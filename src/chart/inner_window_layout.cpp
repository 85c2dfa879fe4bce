/*
 * Keeps a chart's panes as parallel arrays, fills them from the settings store or from built-in
 * shares, changes them for title-bar actions and turns them into pixel positions. Loading comes
 * first: the functions that change or place panes take their pane count from the array sizes.
 * IWHeight and IWVisible are indexed by kind, whereas IWDisplayOrder is indexed by position and
 * holds kinds, so a position must be translated before a share is looked up.
 */
#include "chart/inner_window_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/variant.h"
#include "platform/error_reporting.h"
#include "platform/settings_store.h"

namespace hv {

namespace {

constexpr const char* kSection = "CHTProperties";

// "IWHeight" and the like followed by the number as three digits.
std::string layoutKey(const char* name, int k) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%03d", k);
  return std::string(name) + digits;
}

// Grows a per-kind array to indices 0..k, keeping what it holds.
template <typename T>
void growTo(std::vector<T>& v, int k) {
  // Never shrinks, so loading a lower kind later leaves the higher ones in place; new elements are
  // zero.
  if (static_cast<int>(v.size()) < k + 1) v.resize(static_cast<size_t>(k) + 1);
}

size_t at(int k) { return static_cast<size_t>(k); }

// The per-kind arrays of a layout whose panes are all loaded span 1..count.
int kindCount(const InnerWindowLayout& l) {
  // The shortest array decides, so an index up to the result is valid in all three. A layout
  // holding only element 0 gives 0 and the loops over kinds do nothing.
  return static_cast<int>(std::min({l.IWHeight.size(), l.IWVisible.size(), l.IWDisplayOrder.size()})) - 1;
}

// With count positions, no kind repeated and none out of range, each kind must occur exactly once.
// The order 1, 1, 3 fails at position 2. The array must reach index count.
bool isPermutation(const std::vector<int32_t>& order, int count) {
  std::vector<bool> seen(at(count) + 1, false);
  for (int p = 1; p <= count; ++p) {
    const int32_t k = order[at(p)];
    if (k < 1 || k > count || seen[at(k)]) return false;
    seen[at(k)] = true;
  }
  return true;
}

}  // namespace

void LoadInnerWindow(InnerWindowLayout& l, int k, int count) {
  guarded("Chart: LoadInnerWindow", [&] {
    growTo(l.IWHeight, k);
    growTo(l.IWVisible, k);
    growTo(l.IWDisplayOrder, k);
    l.IWDisplayOrder[at(k)] = k;
    l.IWVisible[at(k)] = -1;
    // The single 0 marks that no copy is held, which makes restoreInnerWindows return false.
    l.SavedIWHeight.assign(1, 0.0f);
    l.SavedIWVisible.assign(1, 0);
    if (k == count) l.IWLoaded = true;
  });
}

void SetDefaultIWHeights(InnerWindowLayout& l, const LayoutOptions& options) {
  static constexpr float kAllTutorial[] = {0.4f, 0.1f, 0.15f, 0.15f, 0.1f, 0.1f};
  static constexpr float kAllPlain[] = {0.6f, 0.1f, 0.1f, 0.1f, 0.1f, -0.1f};
  static constexpr float kFew[] = {0.7f, -0.1f, 0.15f, 0.15f, -0.15f, -0.1f};
  // The tutorial option matters only when all subgraphs are shown. In each table the positive
  // shares add up to 1, for example 0.7 + 0.15 + 0.15 in kFew.
  const float* shares = !options.showAllSubgraphs ? kFew : options.privateTutorialMode ? kAllTutorial : kAllPlain;
  growTo(l.IWHeight, kIWCount);
  for (int k = 1; k <= kIWCount; ++k) l.IWHeight[at(k)] = shares[k - 1];
}

void SetIWVisibleFromHeights(InnerWindowLayout& l, const LayoutOptions& options, int count) {
  SetDefaultIWHeights(l, options);
  growTo(l.IWVisible, count);
  // With kFew, kinds 1, 3 and 4 become shown and 2, 5 and 6 hidden. The display order is not
  // touched, and count must not exceed the last index of IWHeight.
  for (int k = 1; k <= count; ++k) l.IWVisible[at(k)] = l.IWHeight[at(k)] > 0 ? -1 : 0;
}

void OpenDefaultInnerWindows(InnerWindowLayout& l, const LayoutOptions& options, int count) {
  guarded("Chart: OpenDefaultInnerWindows", [&] {
    const float even = 1.0f / static_cast<float>(count);
    // Every pane first gets a complete, equal layout, so a stored value that raises further down
    // still leaves usable entries for the kinds not yet read.
    for (int k = 1; k <= count; ++k) {
      LoadInnerWindow(l, k, count);
      l.IWHeight[at(k)] = even;
    }
    const std::string stored = GetSetting(kSection, "CHTInnerWindowCount", "0");
    // A missing count reads as 0 and so selects the default layout, as does a layout saved for
    // another number of panes.
    if (static_cast<int>(Val(Variant(stored))) != count) {
      SetIWVisibleFromHeights(l, options, count);
      return;
    }
    for (int k = 1; k <= count; ++k) {
      l.IWHeight[at(k)] = CSng(Variant(GetSetting(kSection, layoutKey("IWHeight", k), CStr(Variant(even)))));
      l.IWDisplayOrder[at(k)] = CLng(Variant(GetSetting(kSection, layoutKey("IWDisplayOrder", k), std::to_string(k))));
      l.IWVisible[at(k)] = CBool(Variant(GetSetting(kSection, layoutKey("IWVisible", k), "-1"))) ? -1 : 0;
    }
    // Only shown kinds count, because hidden ones may hold a negative or a leftover share. Three
    // shown panes at 0.33 give 0.99 and pass; with all panes hidden the sum is 0, so all are shown
    // again.
    double shown = 0;
    for (int k = 1; k <= count; ++k)
      if (l.IWVisible[at(k)]) shown += l.IWHeight[at(k)];
    if (shown < 0.98 || shown > 1.02) {
      for (int k = 1; k <= count; ++k) {
        l.IWHeight[at(k)] = even;
        l.IWVisible[at(k)] = -1;
      }
    }
    // A repeated kind would leave another kind without a place (never shown,
    // never reachable): any order that is not a permutation is replaced.
    if (!isPermutation(l.IWDisplayOrder, count))
      for (int p = 1; p <= count; ++p) l.IWDisplayOrder[at(p)] = p;
  });
}

void saveCHTProperties(const InnerWindowLayout& l, const ItemArray& ppv, int count) {
  guarded("Chart: saveCHTProperties", [&] {
    // The count is what lets OpenDefaultInnerWindows accept the saved layout when it reads it
    // back.
    SaveSetting(kSection, "CHTInnerWindowCount", std::to_string(count));
    for (int k = 1; k <= count; ++k) {
      // at() throws when an array is shorter than count, where plain indexing would read past its
      // end.
      SaveSetting(kSection, layoutKey("IWHeight", k), CStr(Variant(l.IWHeight.at(at(k)))));
      SaveSetting(kSection, layoutKey("IWDisplayOrder", k), std::to_string(l.IWDisplayOrder.at(at(k))));
      SaveSetting(kSection, layoutKey("IWVisible", k), std::to_string(l.IWVisible.at(at(k))));
    }
    SaveSetting(kSection, "ShowRadar", CStr(ppv[18]));
    SaveSetting(kSection, "CustomWindowConfig", "1");
  });
}

bool IWChangeOrder(InnerWindowLayout& l, int targetKind, int draggedKind) {
  bool changed = false;
  guarded("Chart: IWChangeOrder", [&] {
    const int count = kindCount(l);
    if (targetKind < 1 || targetKind > count || draggedKind < 1 || draggedKind > count) return;
    if (targetKind == draggedKind) return;
    auto positionOf = [&](int kind) {
      for (int p = 1; p <= count; ++p)
        if (l.IWDisplayOrder[at(p)] == kind) return p;
      return 0;
    };
    // The move works on positions, so both kinds are looked up first; 0 means the kind is not in
    // the order, and nothing changes.
    const int a = positionOf(draggedKind);
    const int b = positionOf(targetKind);
    if (a == 0 || b == 0) return;
    // Shifting starts at the dragged pane's old place, so each value is copied before it is
    // overwritten. In the order 1 to 6, dragging 5 onto 2 gives 1, 5, 2, 3, 4, 6, while dragging 2
    // onto 5 gives 1, 3, 4, 5, 2, 6.
    if (a > b) {
      for (int p = a; p > b; --p) l.IWDisplayOrder[at(p)] = l.IWDisplayOrder[at(p - 1)];
    } else {
      for (int p = a; p < b; ++p) l.IWDisplayOrder[at(p)] = l.IWDisplayOrder[at(p + 1)];
    }
    l.IWDisplayOrder[at(b)] = draggedKind;
    changed = true;
  });
  return changed;
}

int countVisibleIW(const InnerWindowLayout& l) {
  int n = 0;
  for (size_t k = 1; k < l.IWVisible.size(); ++k)
    if (l.IWVisible[k]) ++n;
  return n;
}

TitleBarButton titleBarButtonAt(int x, int width, int shownPanes) {
  if (shownPanes < 2) return x >= width - 15 ? TitleBarButton::Restore : TitleBarButton::None;
  // Tested before minimise, whose range would otherwise take in these pixels too. On a bar 200
  // wide, x from 185 is maximise and 171 to 184 minimise.
  if (x >= width - 15) return TitleBarButton::Maximise;
  if (x >= width - 29) return TitleBarButton::Minimise;
  return TitleBarButton::None;
}

void maximiseInnerWindow(InnerWindowLayout& l, int kind) {
  const int count = kindCount(l);
  if (kind < 1 || kind > count) return;
  l.SavedIWHeight.assign(at(count) + 1, 0.0f);
  l.SavedIWVisible.assign(at(count) + 1, 0);
  for (int k = 1; k <= count; ++k) {
    l.SavedIWHeight[at(k)] = l.IWHeight[at(k)];
    l.SavedIWVisible[at(k)] = l.IWVisible[at(k)];
    if (k != kind) l.IWVisible[at(k)] = 0;
  }
  // Marks the copy as held. Maximising again replaces it with the layout of that moment.
  l.SavedIWHeight[0] = -1.0f;
  l.IWVisible[at(kind)] = -1;
  // Set only after the loop has copied the old share; otherwise a restore would bring back 1.
  l.IWHeight[at(kind)] = 1.0f;
}

bool restoreInnerWindows(InnerWindowLayout& l) {
  if (l.SavedIWHeight.empty() || l.SavedIWHeight[0] == 0.0f) return false;
  // Limited to what both the layout and the copy hold, so neither is read past its end.
  const int count = std::min(kindCount(l), static_cast<int>(l.SavedIWHeight.size()) - 1);
  for (int k = 1; k <= count && k < static_cast<int>(l.SavedIWVisible.size()); ++k) {
    l.IWHeight[at(k)] = l.SavedIWHeight[at(k)];
    l.IWVisible[at(k)] = l.SavedIWVisible[at(k)];
  }
  return true;
}

void hideInnerWindow(InnerWindowLayout& l, int kind) {
  const int count = kindCount(l);
  // Hiding an already hidden kind would hand out its share a second time.
  if (kind < 1 || kind > count || !l.IWVisible[at(kind)] || countVisibleIW(l) < 2) return;
  l.IWVisible[at(kind)] = 0;
  // Counted after the kind is hidden, so only the receivers divide the share. Hiding a 0.15 pane
  // beside 0.7 and 0.15 adds 0.075 to each, and the shown sum stays the same.
  const float share = l.IWHeight[at(kind)] / static_cast<float>(countVisibleIW(l));
  for (int k = 1; k <= count; ++k)
    if (l.IWVisible[at(k)]) l.IWHeight[at(k)] += share;
}

float HeightErrorAdjust(const InnerWindowLayout& l, float total) {
  float sum = 0.0f;
  guarded("Chart: HeightErrorAdjust", [&] {
    for (int k = 1; k <= kindCount(l); ++k) {
      const float h = static_cast<float>(static_cast<double>(l.IWHeight[at(k)]) * total);
      // floor rounds down for negative shares as well: -10.5 leaves 0.5, not -0.5.
      sum = static_cast<float>(sum + (h - std::floor(h)));
    }
  });
  return sum;
}

std::vector<PanePlace> stackInnerWindows(const InnerWindowLayout& l, int areaHeight, int titleBarHeight, int gap) {
  std::vector<PanePlace> places;
  const int count = kindCount(l);
  float shares = 0.0f;
  for (int p = 1; p <= count; ++p) {
    const int k = l.IWDisplayOrder[at(p)];
    if (k < 1 || k > count || !l.IWVisible[at(k)]) continue;
    places.push_back({k, 0, 0, 0});
    // A negative share counts as 0, so it cannot enlarge the other panes' parts.
    shares += std::max(0.0f, l.IWHeight[at(k)]);
  }
  if (places.empty()) return places;
  const int n = static_cast<int>(places.size());
  const int room = std::max(0, areaHeight - n * titleBarHeight - (n - 1) * gap);
  int y = 0;
  for (int i = 0; i < n; ++i) {
    PanePlace& place = places[static_cast<size_t>(i)];
    // Dividing by the sum of shown shares makes the panes fill the room even when the shares do
    // not add up to 1; if that sum is 0, all panes get equal parts.
    const float share = shares > 0 ? std::max(0.0f, l.IWHeight[at(place.kind)]) / shares : 1.0f / n;
    place.titleTop = y;
    place.top = y + titleBarHeight;
    // Two equal panes in 400 pixels with 20-pixel bars and a gap of 5 have 355 to share. The first
    // gets 177 (177.5 cut off) and starts at 20; the second starts at 222 and takes the remaining
    // 178.
    place.height = i == n - 1 ? std::max(0, areaHeight - place.top) : static_cast<int>(share * room);
    y = place.top + place.height + gap;
  }
  return places;
}

}  // namespace hv
