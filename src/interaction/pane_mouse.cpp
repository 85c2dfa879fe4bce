#include "interaction/pane_mouse.h"

#include <algorithm>
#include <cmath>

#include "base/checked.h"
#include "base/variant.h"
#include "chart/ppv.h"
#include "chart/redraw_scheduler.h"
#include "frame/cross_hairs.h"
#include "frame/frame_painters.h"
#include "interaction/bar_readout.h"
#include "platform/surface.h"

namespace hv {

namespace {

constexpr Colour kWhite = 0xFFFFFF;
// A drag that moves a value range by no more than this share of the pane's
// height changes nothing.
constexpr double kValueStep = 0.005;

double item(const ChartDocument& doc, int i) { return CDbl(doc.ppv[i]); }

Surface* picture(ChartView& v, int index) {
  if (index < 0 || index >= static_cast<int>(v.InnerWindow.size())) return nullptr;
  return v.InnerWindow[static_cast<size_t>(index)];
}

float& valueRange(std::vector<float>& v, int k) {
  if (k < 0 || static_cast<size_t>(k) >= v.size()) raise(err::SubscriptOutOfRange);
  return v[static_cast<size_t>(k)];
}

bool fitsSingle(double v) { return std::isfinite(v) && std::fabs(v) <= 3.4028234663852886e38; }

// A bar number as the vector keeps it: whole, within the 32-bit range.
Variant barItem(double bar) { return static_cast<int32_t>(std::clamp(bar, -2147483648.0, 2147483647.0)); }

void drawBox(Surface& s, float x1, float y1, float x2, float y2) {
  s.setDrawWidth(1);
  s.setDrawMode(drawmode::XorPen);
  s.Line(x1, y1, x2, y2, kWhite, LineKind::Box);
  s.setDrawMode(drawmode::CopyPen);
}

// The outline is still on its pane: drawn, and the pane not cleared since.
bool boxOnScreen(ChartView& v, const PaneMouse& m) {
  const Surface* s = picture(v, m.boxPane);
  return m.boxDrawn && s && s->ClearCount() == m.boxClearCount;
}

void eraseBox(ChartView& v, PaneMouse& m) {
  if (boxOnScreen(v, m)) drawBox(*picture(v, m.boxPane), m.DragStartX, m.DragEndY, m.DragEndX, m.DragStartY);
  m.boxDrawn = false;
}

// A new visible range: every picture and the radar's box, the
// recalculation by the redraw timer before it draws.
void requestShiftRedraw(ChartView& v) {
  const int n = paneKindCount(v);
  for (int k = 0; k <= n; ++k) v.IWRedrawPending[static_cast<size_t>(k)] = kPending;
  v.RadarBoxPending = kPending;
  v.AbortRedraw = kPending;
}

// A new value range: the pane itself and the radar's box.
void requestPaneRedraw(ChartView& v, int k) {
  v.IWRedrawPending[static_cast<size_t>(k)] = kPending;
  v.RadarBoxPending = kPending;
  v.AbortRedraw = kPending;
}

PanePointer panPointer(const PaneMouse& m, PanePointer otherwise) {
  if (m.PanHorizontal && m.PanVertical) return PanePointer::SizeAll;
  if (m.PanVertical) return PanePointer::SizeNS;
  if (m.PanHorizontal) return PanePointer::SizeWE;
  return otherwise;
}

// The fraction of the bar area's width at which the date strip (index 0)
// or the panes begin and end, as last painted.
void barArea(const ChartView& v, int index, double& a, double& b) {
  a = index == 0 ? v.DateScaleA : v.PriceScaleA;
  b = index == 0 ? v.DateScaleB : v.PriceScaleB;
}

// The pointer's x as a fraction of the picture's width.
std::optional<double> xFraction(const Surface& s, double x) {
  const double w = s.ScaleWidth();
  if (!(w > 0)) return std::nullopt;
  const double f = (x - s.ScaleLeft()) / w;
  if (!std::isfinite(f)) return std::nullopt;
  return f;
}

// The pointer's y as a fraction of the picture's height from the top.
std::optional<double> yFraction(const Surface& s, double y) {
  const double h = s.ScaleHeight();
  if (h == 0) return std::nullopt;
  const double f = (y - s.ScaleTop()) / h;
  if (!std::isfinite(f)) return std::nullopt;
  return f;
}

// Step 10: the visible bars follow the pointer, the grabbed bar staying
// under it and the number of visible bars staying.
bool shiftBars(ChartView& v, PaneMouse& m, const PaneMouseEvent& e, const Surface& s) {
  ChartDocument& doc = *v.doc;
  double A, B;
  barArea(v, e.index, A, B);
  const std::optional<double> f = xFraction(s, e.x);
  if (!f || !(B - A > 0)) return false;
  const double a = B - *f, b = *f - A;
  const double margin = item(doc, ppv::RightMargin);
  const double shown = m.PanBarSpan - margin;
  double first = std::floor(m.PanPressX - b * m.PanBarSpan / (a + b) + 0.5);
  if (!std::isfinite(first)) return false;
  double last = first + shown;
  const double lastNow = item(doc, ppv::LastVisibleBar);
  if (first < 1) {
    first = 1;
    last = first + shown;
  }
  if (first > lastNow - 4) {
    first = lastNow - 4;
    last = first + shown;
  }
  if (last > doc.NumBars()) {
    last = doc.NumBars();
    first = last - shown;
  }
  if (first < 1) first = 1;
  if (first == item(doc, ppv::FirstVisibleBar)) return false;
  doc.ppv[ppv::FirstVisibleBar] = barItem(first);
  doc.ppv[ppv::LastVisibleBar] = barItem(last);
  v.NewZoomPending = kPending;
  requestShiftRedraw(v);
  return true;
}

// Step 12: the first visible bar follows the pointer, the right end of the
// window (the last slot of the right margin) staying.
bool stretchBars(ChartView& v, PaneMouse& m, const PaneMouseEvent& e, const Surface& s) {
  ChartDocument& doc = *v.doc;
  double A, B;
  barArea(v, e.index, A, B);
  const std::optional<double> f = xFraction(s, e.x);
  if (!f || !(*f < B) || !(B - A > 0)) return false;
  const double end = item(doc, ppv::LastVisibleBar) + item(doc, ppv::RightMargin);
  const double k = (end - m.PanPressX) / (B - *f);
  const double w = (B - A) * k;
  double first = std::floor(end - w + 0.5);
  if (!std::isfinite(first)) return false;
  if (first < 1) first = 1;
  const double lastNow = item(doc, ppv::LastVisibleBar);
  if (first > lastNow - 4) first = lastNow - 4;
  if (first < 1) first = 1;
  if (first == item(doc, ppv::FirstVisibleBar)) return false;
  doc.ppv[ppv::FirstVisibleBar] = barItem(first);
  requestShiftRedraw(v);
  return true;
}

// Steps 11 and 13: a new top (and for a shift a new bottom) of pane k's
// value range, taken only when it moves by more than half a percent of the
// pane's height.
bool setValueRange(ChartView& v, const PaneMouse& m, int k, double newMax, std::optional<double> newMin) {
  if (!fitsSingle(newMax) || (newMin && !fitsSingle(*newMin))) return false;
  ChartDocument& doc = *v.doc;
  float& top = valueRange(doc.YScaleMax, k);
  const double moved = std::fabs(top - newMax) / -static_cast<double>(m.PanScaleHeight);
  if (!(moved > kValueStep)) return false;
  top = static_cast<float>(newMax);
  if (newMin) valueRange(doc.YScaleMin, k) = static_cast<float>(*newMin);
  requestPaneRedraw(v, k);
  return true;
}

bool shiftValues(ChartView& v, const PaneMouse& m, const PaneMouseEvent& e, const Surface& s) {
  const std::optional<double> fy = yFraction(s, e.y);
  const double h = m.PanScaleHeight;
  if (!fy || !(-h > 0)) return false;
  const double r = (static_cast<double>(m.PanScaleTop) - m.PanValueTop) / h + *fy;
  const double newMax = m.PanPressY - r * h;
  return setValueRange(v, m, e.index, newMax, newMax - m.PanValueRange);
}

bool stretchValues(ChartView& v, const PaneMouse& m, const PaneMouseEvent& e, const Surface& s) {
  const std::optional<double> fy = yFraction(s, e.y);
  const double h = m.PanScaleHeight;
  if (!fy || !(-h > 0)) return false;
  const double q = (static_cast<double>(m.PanScaleTop) - m.PanValueTop) / h;
  const double t = (1 - *fy) + (-h - m.PanValueRange) / h - q;
  if (!(t > 0.001) || !(1 - *fy > 0)) return false;
  const double bottom = static_cast<double>(m.PanScaleTop) + h;
  const double top = bottom + (m.PanPressY - bottom) / (1 - *fy);
  return setValueRange(v, m, e.index, top + q * (top - bottom), std::nullopt);
}

}  // namespace

PanePressResult paneMouseDown(ChartView& v, PaneMouse& m, const ToolModes& tools, const PaneMouseEvent& e) {
  PanePressResult out;
  if (!v.doc) return out;
  ChartDocument& doc = *v.doc;
  Surface* s = picture(v, e.index);
  const double first = item(doc, ppv::FirstVisibleBar);
  const double last = item(doc, ppv::LastVisibleBar);
  const bool left = e.button == 1;

  // 1. The zoom box starts where the press was, within the visible bars.
  if (e.index >= 1 && left && tools.zoomBox && s) {
    if (tools.crossHair) RemoveCrossHairs(v);
    const float x = static_cast<float>(std::clamp(static_cast<double>(e.x), first - 0.5, last + 0.5));
    out.pointer = PanePointer::Cross;
    m.DragStartX = m.DragEndX = x;
    m.DragActive = true;
    m.DragStartY = m.DragEndY = e.y;
    m.boxPane = e.index;
    m.boxDrawn = false;
  }

  // 2. A horizontal drag over the visible bars (the date strip too).
  m.PanHorizontal = false;
  if (left && !tools.zoomBox && e.x >= first + 0.5 && e.x <= last - 0.5) {
    m.PanStretch = e.shift;
    if (tools.crossHair) RemoveCrossHairs(v);
    m.PanPressX = e.x;
    const double span = last + item(doc, ppv::RightMargin) - first;
    m.PanBarSpan = std::isfinite(span) ? roundToLong(std::clamp(span, -2147483648.0, 2147483647.0)) : 0;
    m.PanHorizontal = true;
  }

  // 3. A vertical drag in a value pane.
  m.PanVertical = false;
  if (e.index >= 1 && left && !tools.zoomBox && s) {
    m.PanStretch = e.shift;
    if (tools.crossHair) RemoveCrossHairs(v);
    m.PanPressY = e.y;
    m.PressFractionY = toSingle((static_cast<double>(e.y) - s->ScaleTop()) / s->ScaleHeight());
    const float top = valueRange(doc.YScaleMax, e.index);
    m.PanValueRange = toSingle(static_cast<double>(top) - valueRange(doc.YScaleMin, e.index));
    m.PanValueTop = top;
    m.PanScaleHeight = s->ScaleHeight();
    m.PanScaleTop = s->ScaleTop();
    if (!e.shift) {
      m.PanVertical = true;
    } else if (-static_cast<double>(m.PanScaleHeight) > 0) {
      // A stretch needs the press above the bottom of the value range.
      const auto below = static_cast<float>(1 - m.PanValueRange / -static_cast<double>(m.PanScaleHeight));
      const auto pressed = static_cast<float>(1 - static_cast<double>(m.PressFractionY));
      m.PanVertical = below < pressed;
    }
  }

  // 4. The pointer of an armed drag.
  if (m.PanHorizontal || m.PanVertical) out.pointer = panPointer(m, PanePointer::Arrow);

  // 5. The right button's pop-up menus.
  if (e.button == 2) {
    if (e.index == 0) {
      out.popup = PanePopup::Date;
    } else if (e.x < first - 0.5 || e.x > last + item(doc, ppv::RightMargin) + 0.5) {
      out.popup = PanePopup::Vertical;
    } else {
      m.ClickedWindowIndex = e.index;
      out.popup = PanePopup::Chart;
    }
  }
  return out;
}

PaneMoveResult paneMouseMove(ChartView& v, PaneMouse& m, const ToolModes& tools, PaneMouseEvent e) {
  PaneMoveResult out;
  if (!v.doc) return out;
  ChartDocument& doc = *v.doc;
  Surface* s = picture(v, e.index);

  // 1.-3. The pane under the mouse, the pointer by the tools, the hover
  // borders of the bottom buttons gone.
  m.MouseWindowIndex = e.index;
  if (e.index == 0) e.y = 0;
  out.pointer = e.index >= 1 && (tools.zoomBox || tools.crossHair) ? PanePointer::Cross : PanePointer::Arrow;
  ClearButtonBorder(v);

  // 4. The zoom band, drawn once the pointer has left the press by more
  // than 1.5 pixels both ways.
  if (e.button == 1 && tools.zoomBox && e.index >= 1 && s && m.boxPane == e.index) {
    const double first = item(doc, ppv::FirstVisibleBar), last = item(doc, ppv::LastVisibleBar);
    const float x = static_cast<float>(std::clamp(static_cast<double>(e.x), first - 0.5, last + 0.5));
    const int w = s->WidthPixels(), h = s->HeightPixels();
    if (w > 0 && h > 0 && std::fabs(static_cast<double>(m.DragStartX) - x) > 1.5 * s->ScaleWidth() / w &&
        std::fabs(static_cast<double>(m.DragStartY) - e.y) > 1.5 * -static_cast<double>(s->ScaleHeight()) / h) {
      eraseBox(v, m);
      m.DragActive = false;
      m.DragEndX = x;
      m.DragEndY = e.y;
      drawBox(*s, m.DragStartX, m.DragStartY, m.DragEndX, m.DragEndY);
      m.boxDrawn = true;
      m.boxClearCount = s->ClearCount();
    }
  }

  // 5. The read-out.
  showReadout(v, readoutTexts(doc, e.index, e.x, e.y));

  // 6. The cross hairs through every picture and on the radar, unless a
  // picture waits to be drawn. No x limit: the panes show the margin too.
  if (e.button == 0 && tools.crossHair && movePaneCrossHairs(v, e.x, e.y)) {
    out.pointer = PanePointer::Cross;
    drawRadarCrossHairs(v, e.x, e.y);
    out.radarCrossHairs = v.Radar != nullptr;
  }

  // 9. Any move without the left button alone ends a drag.
  if (e.button != 1) m.PanHorizontal = m.PanVertical = false;

  // 10.-13. The drags.
  if (s) {
    if (m.PanHorizontal && !m.PanStretch) out.redraw |= shiftBars(v, m, e, *s);
    if (m.PanVertical && !m.PanStretch && e.index >= 1) out.redraw |= shiftValues(v, m, e, *s);
    if (m.PanHorizontal && m.PanStretch) out.redraw |= stretchBars(v, m, e, *s);
    if (m.PanVertical && m.PanStretch && e.index >= 1) out.redraw |= stretchValues(v, m, e, *s);
  }

  // 14.
  out.pointer = panPointer(m, out.pointer);
  return out;
}

std::optional<VisibleRange> paneMouseUp(ChartView& v, PaneMouse& m, const ToolModes& tools, const PaneMouseEvent& e) {
  v.RadarBoxSuppressed = false;
  m.PanVertical = m.PanHorizontal = false;
  if (!v.doc || e.button != 1) return std::nullopt;
  // The outline goes while it is on screen, whatever the tool is now.
  eraseBox(v, m);
  m.boxPane = 0;
  m.DragActive = false;
  if (!tools.zoomBox) return std::nullopt;
  double start = std::min(m.DragStartX, m.DragEndX);
  double end = std::max(m.DragStartX, m.DragEndX);
  m.DragStartX = m.DragEndX = 0;
  start = std::floor(start + 0.5);
  if (start < 1) start = 1;
  end = std::floor(end + 0.5);
  if (end > v.doc->NumBars()) end = v.doc->NumBars();
  // Only the horizontal extent counts; four bars at the least.
  if (!(std::fabs(end - start) > 2)) return std::nullopt;
  return VisibleRange{start, end};
}

void zoomToBars(ChartView& v, const VisibleRange& bars) {
  ChartDocument& doc = *v.doc;
  doc.ppv[ppv::FirstVisibleBar] = static_cast<float>(bars.first);
  doc.ppv[ppv::LastVisibleBar] = static_cast<float>(bars.last);
  const int n = paneKindCount(v);
  for (int k = 0; k <= n; ++k) v.IWRedrawPending[static_cast<size_t>(k)] = kPending;
  v.RadarBoxPending = kPending;
  doc.Sys_OV_NewZoomSelection();
  if (!doc.signalTable.rowComputed(doc.lastVisibleBar())) doc.Sys_OV_CalcTradesforNewZoom();
}

}  // namespace hv
