// The chart frame's painters: the sunken borders around the panes, the
// title bars with their icon and caption buttons, the frame joining the
// last pane to the date strip, the radar's frame, and the radar overview
// with its visible-range box and rubber band.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "chart/chart_view.h"

namespace hv {

class Surface;
using Colour = std::uint32_t;

// Desktop colours, stored as system colour values.
namespace syscolour {
inline constexpr Colour InactiveCaption = 0x80000003u;
inline constexpr Colour CaptionText = 0x80000009u;
inline constexpr Colour ButtonFace = 0x8000000Fu;
inline constexpr Colour ButtonShadow = 0x80000010u;
inline constexpr Colour Highlight3D = 0x80000014u;
inline constexpr Colour DarkShadow3D = 0x80000015u;
inline constexpr Colour Light3D = 0x80000016u;
}  // namespace syscolour

// One caption button at (x, y): kind "expand", "max" or "min" in any case;
// any other kind draws the bare button.
void drawW95Btn(std::string_view kind, Surface& s, int x, int y);
void drawTitleBarIcon(Surface& s, int x, int y);
// Prints the caption from x = 21, shortened with "..." to leave room for the
// buttons.
void PrintTitleEllipsis(Surface& s, std::string caption);

// The borders, the date-strip frame and the title bars ("Chart:
// DrawChart3DBoarders" on an error).
void DrawChart3DBoarders(ChartView& view);
void DrawBottom3DwithDates(ChartView& view, int kind);
void drawRadarFrame(ChartView& view);

// --- Bottom toolbars ----------------------------------------------------------
// The raised hover border on BTBar(index) (kind 1) or BTArrow(index) (kind
// 2), recorded in HoverBTBar / HoverBTArrow. Any other kind, or a button the
// window does not have, draws nothing and records nothing.
void DrawButtonBorder(ChartView& view, int kind, int index);
// Paints the border of every button of a toolbar that carries one back in
// the button face colour and records none.
void ClearButtonBorder(ChartView& view);

// --- Radar ------------------------------------------------------------------
// The radar's bars, drawn into its lasting image, one pixel column at a time
// once several bars share a column. Requests the box when done.
void DrawRadar(ChartView& view);
// The box of the visible bars, over the image (screen only).
void drawRadarBox(ChartView& view);
// " visible/total " for the status bar.
std::string visibleBarCountText(const ChartView& view);
// Writes that text into status panel 2 (and VisibleBarCount); silent on an
// error.
void ShowVisibleBarCount(ChartView& view);

// The radar's mouse. x and y are radar user units (bar number, stored price).
// Buttons: 1 left, 2 right.
void radarMouseDown(ChartView& view, int button, float x, float y);
// buttons is the set held (0 none, 1 the left alone). Moves the band, writes
// the bar and the price under the pointer into status panels 3 and 4 (each
// only when its text changes) and, with no button held and the cross-hair
// tool on, moves the cross hairs (cross_hairs.h). Returns x as the later
// steps use it: clamped to 1..NumBars when it lies over the bars.
float radarMouseMove(ChartView& view, int buttons, float x, float y, bool crossHairMode = false);
// The bars to zoom to after a release, when the band covered four or more.
std::optional<std::pair<int, int>> radarMouseUp(ChartView& view, int button);
// Puts the radar back to its image and draws the box again (the cross hairs
// and any band vanish).
void restoreRadar(ChartView& view);

}  // namespace hv
