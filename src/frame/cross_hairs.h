// Cross hairs through a chart's panes and date strip, and on its radar.
// They are white XOR lines (drawing one twice restores the pixels), kept in
// whichever image the picture draws into; ChartView::CrossHairPos records
// what is on each pane so that the next move or RemoveCrossHairs erases
// exactly that. The radar's own cross hairs lie on its screen layer and are
// not recorded: the next refresh of the radar takes them away.
#pragma once

#include "chart/chart_view.h"

namespace hv {

// Moves the pane cross hairs to bar x and value y: in every picture
// 0..item 46 the recorded lines are erased and new ones drawn, the vertical
// at x over the picture's whole scale height, the horizontal (not on the
// date strip) at y over its whole width. Any x is drawn (the panes' right
// margin too); nothing is drawn while a pane or the radar awaits drawing.
// True when the panes got their lines.
bool movePaneCrossHairs(ChartView& view, float x, float y);

// The radar's cross hairs at (x, y): the radar goes back to its image with
// the box, then the two XOR lines over its whole scale.
void drawRadarCrossHairs(ChartView& view, float x, float y);

// Erases the recorded cross hairs of every picture, then puts the radar back
// to its image and box. An error while erasing skips the pictures left and
// still restores the radar; nothing is reported.
void RemoveCrossHairs(ChartView& view);

}  // namespace hv
