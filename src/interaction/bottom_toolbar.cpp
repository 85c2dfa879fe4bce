/*
 * Works out which bars the chart shows after a click on the bottom toolbar, and maps keys to
 * commands. The range functions take a range and return a new one, or nothing when there is no
 * move to make. The click functions read the current range from the document, ask one of them and
 * pass a result to apply, which stores it and recalculates. Redrawing the chart is left to the
 * caller, told by the return value.
 */
#include "interaction/bottom_toolbar.h"

#include <cmath>

#include "base/checked.h"
#include "base/variant.h"
#include "chart/ppv.h"
#include "frame/frame_painters.h"

namespace hv {

double halfVisibleSpan(const VisibleRange& r) { return roundHalfEven((r.last - r.first) / 2); }

std::optional<VisibleRange> arrowScroll(int index, const VisibleRange& r, int numBars) {
  const double n = numBars;
  const double width = r.last - r.first;
  // Both targets keep the width: with 100 bars, 40..69 goes to 1..30 or to 71..100.
  const VisibleRange toStart{1, r.last - r.first + 1};
  const VisibleRange toEnd{n - width, n};
  switch (index) {
    case 1:
      if (r.first > 1) return toStart;
      break;
    case 2:
      if (r.first > 1) {
        const double half = halfVisibleSpan(r);
        // A half page that would pass the first bar stops there: 40..69 moves by 14 to 26..55, but
        // 10..39 goes to 1..30.
        if (r.first > half) return VisibleRange{r.first - half, r.last - half};
        return toStart;
      }
      break;
    case 3:
      if (r.first > 1) return VisibleRange{r.first - 1, r.last - 1};
      break;
    case 4:
      if (r.last < n) return VisibleRange{r.first + 1, r.last + 1};
      break;
    case 5:
      if (r.last < n) {
        const double half = halfVisibleSpan(r);
        if (r.last < n - half) return VisibleRange{r.first + half, r.last + half};
        return toEnd;
      }
      break;
    case 6:
      if (r.last < n) return toEnd;
      break;
    default:
      break;
  }
  return std::nullopt;
}

std::optional<VisibleRange> zoomOutRange(const VisibleRange& r, int numBars) {
  const double third = 0.333 * (r.last - r.first);
  if (r.first > 1) {
    // For 40..69 a third is 9.657, so the first bar becomes floor(30.343) = 30. The last bar moves
    // only once the first is at 1.
    double first = std::floor(r.first - third);
    if (first < 1) first = 1;
    return VisibleRange{first, r.last};
  }
  if (r.last < numBars) {
    double last = r.last + third;
    if (last > numBars) last = numBars;
    return VisibleRange{r.first, last};
  }
  return std::nullopt;
}

std::optional<VisibleRange> zoomInRange(const VisibleRange& r) {
  if (!(r.last - r.first > 2)) return std::nullopt;
  // A quarter of 40..69 is 7.25, which gives 47..69; the right end stays put.
  return VisibleRange{std::floor(r.first + 0.25 * (r.last - r.first)), r.last};
}

std::optional<VisibleRange> zoomResetRange(const VisibleRange& r, int numBars) {
  if (r.first > 1 || r.last < numBars) return VisibleRange{1, static_cast<double>(numBars)};
  return std::nullopt;
}

namespace {

VisibleRange visibleRange(const ChartDocument& doc) {
  return {CDbl(doc.ppv[ppv::FirstVisibleBar]), CDbl(doc.ppv[ppv::LastVisibleBar])};
}

void apply(ChartDocument& doc, const VisibleRange& r) {
  // Both ends must be stored before the recalculation, which makes them whole.
  doc.ppv[ppv::FirstVisibleBar] = r.first;
  doc.ppv[ppv::LastVisibleBar] = r.last;
  doc.Launch_NewZoomSelection();
}

}  // namespace

bool BTArrow_Click(ChartDocument& doc, int index) {
  const std::optional<VisibleRange> r = arrowScroll(index, visibleRange(doc), doc.NumBars());
  if (!r) return false;
  apply(doc, *r);
  return true;
}

BarButtonAction BTBar_Click(ChartDocument& doc, int index, int lastButton) {
  std::optional<VisibleRange> r;
  switch (index) {
    case 0:
      return BarButtonAction::PeriodMenu;
    case 1:
      // Recalculates with the range as it stands, so there is nothing to pass to apply.
      doc.Launch_NewZoomSelection();
      return BarButtonAction::Redraw;
    case 2:
      r = zoomResetRange(visibleRange(doc), doc.NumBars());
      break;
    case 3:
      if (lastButton == 1) r = zoomOutRange(visibleRange(doc), doc.NumBars());
      break;
    case 4:
      if (lastButton == 1) r = zoomInRange(visibleRange(doc));
      break;
    case 5:
      return BarButtonAction::FavoritesWindow;
    default:
      break;
  }
  // An index without a case, another mouse button or a range with no move to make ends here with
  // the document untouched.
  if (!r) return BarButtonAction::None;
  apply(doc, *r);
  return BarButtonAction::Redraw;
}

KeyCommand chartKeyCommand(int keyCode, int shift) {
  using K = KeyCommand::Kind;
  switch (keyCode) {
    case keycode::Left:
    case keycode::Right: {
      // shift indexes the tables below, so other combinations must leave first. Ctrl with Right
      // picks 6, the scroll to the end.
      if (shift < 0 || shift > 2) return {};
      // Left: one bar, half a page, the beginning; Right the same forward.
      static constexpr int kBack[3] = {3, 2, 1};
      static constexpr int kForward[3] = {4, 5, 6};
      return {K::Arrow, (keyCode == keycode::Left ? kBack : kForward)[shift]};
    }
    case keycode::Up:
    case keycode::Down:
      return {K::FocusBrokerWindow, 0};
    case keycode::Subtract:
    case keycode::Minus:
      return {K::FavoritesStep, -1};
    case keycode::Add:
    case keycode::Plus:
      return {K::FavoritesStep, 1};
    default:
      return {};
  }
}

void drawPressedBorder(Surface& b) {
  const double SL = b.ScaleLeft(), ST = b.ScaleTop(), SW = b.ScaleWidth(), SH = b.ScaleHeight();
  b.Line(SL, ST, SL, SH, syscolour::ButtonShadow);
  b.Line(SL, ST, SW, ST, syscolour::ButtonShadow);
  // Drawn after the shadow lines, so the highlight covers the left edge where this line starts on
  // it.
  b.Line(SL, SH - 15, SW, SH - 15, syscolour::Highlight3D);
  b.Line(SW - 15, SH, SW - 15, ST, syscolour::Highlight3D);
}

}  // namespace hv
