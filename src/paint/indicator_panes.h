// The series of the five indicator panes (volume, AO, AC, gator oscillator,
// RSI), drawn inside the pane painter's frame after the axis and the grid:
// copy pen at the bar pen width, reference lines first, one counted yield
// step per bar position (PaintPass::step), pen width 1 at the end.
//
// Each answers false when the painter must return at once (AbortRedraw
// found set after a yield), true when the series is complete.
#pragma once

namespace hv {

class PaintPass;
class Surface;

// Volume bars from the light-grey zero line, in one colour; one more yield
// and abort test after the loop.
bool DrawVolumePane(PaintPass& pass, Surface& pane);
// AO and AC histograms in their rising and falling colours.
bool DrawAOPane(PaintPass& pass, Surface& pane);
bool DrawACPane(PaintPass& pass, Surface& pane);
// The gator oscillator's two histograms, reaching into the right margin.
bool DrawGatorPane(PaintPass& pass, Surface& pane);
// The RSI line between its level lines at 80 and 20.
bool DrawRSIPane(PaintPass& pass, Surface& pane);

}  // namespace hv
