// Which panes a chart shows, in which order from the top and with which
// share of the pane area. The arrays grow as the panes are loaded (one per
// pane kind, 1 to kIWCount); element 0 of the per-kind arrays is unused
// except in the saved copy, where SavedIWHeight[0] is -1 while a copy taken
// at a maximise is held and 0 when none is.
#pragma once

#include <cstdint>
#include <vector>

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

}  // namespace hv
