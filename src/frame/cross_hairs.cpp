/*
 * Moves and erases the XOR lines using the position recorded for each picture. A move first checks
 * that no drawing is pending, then handles one picture at a time: erase at the recorded place,
 * draw at the new one, record it. RemoveCrossHairs works from the same record, so nothing else may
 * change it while lines are on screen.
 */
#include "frame/cross_hairs.h"

#include "chart/chart_document.h"
#include "chart/redraw_scheduler.h"
#include "frame/frame_painters.h"
#include "platform/surface.h"

namespace hv {

namespace {

constexpr Colour kWhite = 0xFFFFFF;

void verticalLine(Surface& s, float x) {
  s.Line(x, s.ScaleTop(), x, static_cast<double>(s.ScaleTop()) + s.ScaleHeight(), kWhite);
}

// A horizontal line that cannot be drawn (a price far outside a pane's
// scale) is left out; the vertical one still counts.
void horizontalLine(Surface& s, float y) {
  try {
    s.Line(s.ScaleLeft(), y, static_cast<double>(s.ScaleLeft()) + s.ScaleWidth(), y, kWhite);
  } catch (...) {
  }
}

void erase(Surface& s, int i, const ChartView::CrossHair& c) {
  verticalLine(s, c.x);
  if (i >= 1) horizontalLine(s, c.y);
}

}  // namespace

bool movePaneCrossHairs(ChartView& view, float x, float y) {
  if (!view.doc) return false;
  const int n = paneKindCount(view);
  for (int k = 1; k <= n; ++k) {
    const auto i = static_cast<size_t>(k);
    if (view.IWPaintPending[i] != 0 || view.IWRedrawPending[i] != 0) return false;
  }
  if (view.RadarPending != 0) return false;
  for (int i = 0; i <= n; ++i) {
    Surface* s = view.InnerWindow[static_cast<size_t>(i)];
    if (!s) continue;
    ChartView::CrossHair& c = view.CrossHairPos[static_cast<size_t>(i)];
    // Width and pen must match those used when erasing, or pixels would be left behind.
    s->setDrawWidth(1);
    s->setDrawMode(drawmode::XorPen);
    if (c.drawn) {
      erase(*s, i, c);
      // Cleared before the new lines are drawn, so an error in between cannot make the next move
      // redraw lines already gone.
      c.drawn = false;
    }
    verticalLine(*s, x);
    c.x = x;
    if (i >= 1) horizontalLine(*s, y);
    c.y = y;
    c.drawn = true;
    s->setDrawMode(drawmode::CopyPen);
  }
  return true;
}

void drawRadarCrossHairs(ChartView& view, float x, float y) {
  Surface* r = view.Radar;
  if (!r) return;
  // Takes away the previous cross hairs, which have no record to erase them by.
  restoreRadar(view);
  // On the screen only: the next refresh shows the image without them.
  r->setAutoRedraw(false);
  r->setDrawMode(drawmode::XorPen);
  verticalLine(*r, x);
  horizontalLine(*r, y);
  r->setDrawMode(drawmode::CopyPen);
}

void RemoveCrossHairs(ChartView& view) {
  try {
    const int n = paneKindCount(view);
    for (int i = 0; i <= n; ++i) {
      ChartView::CrossHair& c = view.CrossHairPos[static_cast<size_t>(i)];
      if (!c.drawn) continue;
      // Cleared even when the picture is missing or the erase fails, so no later call tries again.
      c.drawn = false;
      Surface* s = view.InnerWindow[static_cast<size_t>(i)];
      if (!s) continue;
      s->setDrawWidth(1);
      s->setDrawMode(drawmode::XorPen);
      erase(*s, i, c);
      s->setDrawMode(drawmode::CopyPen);
    }
  } catch (...) {
  }
  restoreRadar(view);
}

}  // namespace hv
