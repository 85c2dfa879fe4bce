/*
 * Paints one pending pane per call. DrawChartWindows opens the pass, drawChartWindows works out
 * the shared scales and picks the lowest pending pane, and paintPane runs the frame, taking what
 * differs between panes from a table. The two pending flags are cleared only at the end of
 * paintPane, so an early return or an exception leaves them alone and the pane can be started
 * again.
 */
#include "paint/pane_painter.h"

#include <cmath>

#include "base/variant.h"
#include "chart/inner_window_layout.h"
#include "paint/background.h"
#include "paint/bar_description.h"
#include "paint/fibonacci.h"
#include "paint/indicator_panes.h"
#include "paint/paint_pass.h"
#include "paint/pane_titles.h"
#include "paint/price_pane.h"
#include "paint/value_axis.h"
#include "platform/surface.h"

#if __has_include("dateaxis/vertical_grid.h")
#include "dateaxis/vertical_grid.h"
#define HV_VERTICAL_GRID 1
#endif

namespace hv {

std::optional<HorizontalScales> horizontalScales(const PPV& ppv, int stripWidthPixels) {
  if (stripWidthPixels <= 0) return std::nullopt;
  // Example: W = 1000, bars 1 to 100, no right margin and both scales shown give n = 100, axisLeft
  // = 0.5 - 5.2 = -4.7 and axisWidth = 110.4. A pane of 1104 pixels then has 10 pixels per bar,
  // with 52 pixels free on each side.
  const double W = stripWidthPixels;
  const double first = CDbl(ppv[ppv::FirstVisibleBar]);
  const double n = CDbl(ppv[ppv::LastVisibleBar]) - first + 1 + CDbl(ppv[ppv::RightMargin]);
  const double lp = ppvFlagSet(ppv[ppv::LeftScaleShow]) ? 52 : 0;
  const double rp = ppvFlagSet(ppv[ppv::RightScaleShow]) ? 52 : 0;
  HorizontalScales s;
  s.axisLeft = static_cast<float>(first - 0.5 - (lp / W) * n);
  s.axisWidth = static_cast<float>(n * (1 + (lp + rp) / W));
  if (ppvSwitchOn(ppv[ppv::PPVOVCallsShow])) {
    // The left offset grows by the same factor 1 + c as the width, so the first bar's slot starts
    // at the same pixel in both scales and only the right side is squeezed.
    const double c = 104 / W;
    s.seriesLeft = static_cast<float>(first - 0.5 - (lp / W) * n * (1 + c));
    s.seriesWidth = static_cast<float>(n * (1 + c) * (1 + (lp + rp) / W));
  } else {
    s.seriesLeft = s.axisLeft;
    s.seriesWidth = s.axisWidth;
  }
  return s;
}

namespace {

// What the frame does differently per pane kind.
struct PaneKind {
  int32_t fractionsAllowed;
  bool priceDivisor;        // the axis divides by item 15's whole part, else 1
  bool abortAfterAxisGrid;  // returns when AbortRedraw is set after the axis and the grid
  bool (*series)(PaintPass&, Surface&);
};

// Indexed by pane kind, which starts at 1, so entry 0 is a filler. Price has no series function
// because paintPane calls drawPriceSeries for it, which also takes the marker font size.
const PaneKind& paneKind(int k) {
  static const PaneKind kinds[7] = {
      {},
      {1, true, true, nullptr},
      {0, false, true, &DrawVolumePane},
      {0, true, false, &DrawAOPane},
      {0, true, false, &DrawACPane},
      {0, true, true, &DrawGatorPane},
      {0, false, false, &DrawRSIPane},
  };
  return kinds[k];
}

void setHorizontal(Surface& pane, float left, float width) {
  pane.setScaleLeft(left);
  pane.setScaleWidth(width);
}

// The whole part of the price divisor, as the value axis takes it.
int32_t priceDivisor(const PPV& ppv) {
  const double d = std::trunc(CDbl(ppv[ppv::PriceDivisor]));
  // Written as a negated range test so that NaN fails it too; converting a value outside the range
  // to int32_t would be undefined.
  if (!(d >= -2147483648.0 && d <= 2147483647.0)) raise(err::Overflow);
  return static_cast<int32_t>(d);
}

template <typename T>
T perKind(const std::vector<T>& v, int k) {
  if (k < 0 || static_cast<size_t>(k) >= v.size()) raise(err::SubscriptOutOfRange);
  return v[static_cast<size_t>(k)];
}

// Compiles to an empty body without the grid header, so paintPane can call it unconditionally.
void drawVerticalGrid(ChartView& view, int k) {
#ifdef HV_VERTICAL_GRID
  DrawVerticalGrid(view, k);
#endif
}

// The common pane frame for pane kind k. Returns without clearing the
// pane's flags when the pass must stop.
void paintPane(PaintPass& pass, int k, const HorizontalScales& hs) {
  ChartView& view = pass.view();
  ChartDocument& doc = pass.doc();
  const PPV& ppv = doc.ppv;
  const PaneKind& kind = paneKind(k);
  Surface* surface = view.InnerWindow[static_cast<size_t>(k)];
  if (surface) {
    Surface& pane = *surface;
    // A new back colour clears the pane (and leaves the current point at
    // the origin), as Cls would once more.
    if (view.IWRedrawPending[static_cast<size_t>(k)] != 0) {
      pane.setBackColor(static_cast<Colour>(ppvColour(ppv[ppv::GeneralBackColor])));
    }
    pane.setFontItalic(false);
    pane.setFontBold(false);
    if (ppvFlagSet(ppv[ppv::GeneralBackshowimage])) BgImg(view, k);
    if (k == pane::Price) {
      setHorizontal(pane, hs.axisLeft, hs.axisWidth);
    } else {
      setHorizontal(pane, hs.seriesLeft, hs.seriesWidth);
    }
    const float yMax = perKind(doc.YScaleMax, k), yMin = perKind(doc.YScaleMin, k);
    // Equal extremes would give a scale height of zero. Such a pane, like a hidden one, skips the
    // drawing but still gets its title.
    if (perKind(doc.layout.IWVisible, k) != 0 && yMax != yMin) {
      if (k != pane::Price) setHorizontal(pane, hs.axisLeft, hs.axisWidth);
      // The negative height makes values rise up the pane: for 100 to 200 the top is 206 and the
      // height -112, so the foot lies at 94.
      pane.setScaleTop(yMax + 0.06 * (static_cast<double>(yMax) - yMin));
      pane.setScaleHeight(1.12 * (static_cast<double>(yMin) - yMax));
      int32_t markerFontSize = 0;
      if (k == pane::Price) markerFontSize = setPriceScaleForMarkers(pane, yMax, yMin);

      DrawYAxis(pass, pane, kind.fractionsAllowed, kind.priceDivisor ? priceDivisor(ppv) : 1);
      if (kind.abortAfterAxisGrid && pass.aborted()) return;

      setHorizontal(pane, hs.seriesLeft, hs.seriesWidth);
      if (k == pane::Price) {
        // Fractions of the pane's width at which the first visible bar and the end of the right
        // margin lie, so the series scale must already be set.
        view.PriceScaleA =
            static_cast<float>((CDbl(ppv[ppv::FirstVisibleBar]) - pane.ScaleLeft()) / pane.ScaleWidth());
        view.PriceScaleB = static_cast<float>(
            (CDbl(ppv[ppv::LastVisibleBar]) + CDbl(ppv[ppv::RightMargin]) - pane.ScaleLeft()) / pane.ScaleWidth());
      }
      drawVerticalGrid(view, k);
      if (kind.abortAfterAxisGrid && pass.aborted()) return;

      pane.setDrawMode(drawmode::CopyPen);
      pane.setDrawWidth(view.BarWidthClass);
      const bool complete = k == pane::Price ? drawPriceSeries(pass, pane, markerFontSize) : kind.series(pass, pane);
      if (!complete) return;
      pane.setDrawWidth(1);

      // The notes are drawn on the axis scale; the series scale is then put back because the title
      // below is positioned in bars on whatever scale is in force.
      setHorizontal(pane, hs.axisLeft, hs.axisWidth);
      DrawMultiplier(view, pane);
      setHorizontal(pane, hs.seriesLeft, hs.seriesWidth);
    }
    if (k == pane::Price) {
      if (FiboPoint1Bars[1] != 0 && FiboPoint2Bars[1] != 0) draw_fibo(view);
      PrintPriceWindowTitle(view);
    } else {
      PrintWindowTitle(view, pane, CStr(IndicatorWindowCaption(k)), k);
    }
  }
  // Also reached for a hidden pane or one without a surface; if its flags stayed set,
  // drawChartWindows would pick it on each call and never get to the panes after it.
  view.IWRedrawPending[static_cast<size_t>(k)] = 0;
  view.IWPaintPending[static_cast<size_t>(k)] = 0;
}

void drawChartWindows(PaintPass& pass) {
  ChartView& view = pass.view();
  const ChartDocument& doc = pass.doc();
  view.caption = chartCaption(doc);
  const Surface* strip = view.InnerWindow[0];
  const auto hs = horizontalScales(doc.ppv, strip ? strip->WidthPixels() : 0);
  if (!hs) return;  // no strip width yet: nothing can be scaled
  for (int k = 1; k <= kIWCount; ++k) {
    const auto i = static_cast<size_t>(k);
    if (view.IWRedrawPending[i] != 0 || view.IWPaintPending[i] != 0) {
      paintPane(pass, k, *hs);
      return;
    }
  }
}

}  // namespace

void DrawChartWindows(ChartView& view) {
  if (!view.doc) return;
  PaintPass pass(view);
  // paintGuarded reports run-time errors but rethrows PaintInvalidated, hence the outer try.
  // Nothing after it may use view, which may no longer exist.
  try {
    paintGuarded(view, "Chart: DrawChartWindows", [&] { drawChartWindows(pass); });
  } catch (const PaintInvalidated&) {
    // The window is gone or its data was replaced during a yield.
  }
}

}  // namespace hv
