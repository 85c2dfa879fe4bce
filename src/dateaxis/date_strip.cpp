#include "dateaxis/date_strip.h"

#include <string>

#include "base/runtime_error.h"
#include "base/text.h"
#include "base/variant.h"
#include "chart/chart_view.h"
#include "chart/ppv.h"
#include "dateaxis/label_blocks.h"
#include "dateaxis/label_style.h"
#include "dateaxis/vertical_grid.h"
#include "platform/error_reporting.h"
#include "platform/surface.h"

namespace hv {

namespace {

// The room the panes' series scale leaves for the current-signal ladder.
constexpr double kLadderPixels = 104;

// Two property items hold the same value: numbers by value, texts without
// regard to letter case.
bool sameItem(const Variant& a, const Variant& b) {
  if (a == b) return true;
  if (a.isString() && b.isString()) return iequals(a.str(), b.str());
  if (IsNumeric(a) && IsNumeric(b)) return CDbl(a) == CDbl(b);
  return iequals(CStr(a), CStr(b));
}

bool itemsChanged(const PPV& now, const PPV& saved) {
  if (now.count() != saved.count()) return true;
  for (int k = 1; k <= now.count(); ++k)
    if (!sameItem(now[k], saved[k])) return true;
  return false;
}

// The cache's index is that of this data generation, bar count and number
// of period units.
void noteIndexBuilt(DateAxisCache& c, uint64_t generation, int bars, size_t units) {
  c.indexBuilt = true;
  c.indexGeneration = generation;
  c.indexBars = bars;
  c.indexUnits = units;
}

void updateLists(DateAxisCache& c, const ChartView& view, int first, int last, int32_t margin) {
  const ChartDocument& doc = *view.doc;
  const int n = doc.NumBars();
  PeriodBoundaryLists::Cache& key = c.lists.cache;
  const bool dataChanged = c.listsGeneration != view.dataGeneration || c.listsBars != n;
  if (key.initialised && !dataChanged && key.firstVisible == first && key.lastVisible == last &&
      key.rightMargin == margin && !itemsChanged(doc.ppv, key.saved))
    return;

  const std::string period = CStr(doc.ppv[ppv::Period]);
  const size_t units = unitsOfPeriod(period).size();
  if (!c.indexBuilt || c.indexGeneration != view.dataGeneration || c.indexBars != n || c.indexUnits != units) {
    c.indexBuilt = false;
    buildBoundaryIndex(doc.series.dates, n, period, c.index);
    noteIndexBuilt(c, view.dataGeneration, n, units);
  }
  // The key is written only once the lists are whole: a failed build is
  // retried on the next drawing.
  key.initialised = false;
  visibleBoundaryLists(c.index, first, last, c.lists);
  key.saved = doc.ppv;
  key.firstVisible = first;
  key.lastVisible = last;
  key.rightMargin = margin;
  key.initialised = true;
  c.listsGeneration = view.dataGeneration;
  c.listsBars = n;
}

void drawStrip(ChartView& view, Surface& strip) {
  const ChartDocument& doc = *view.doc;
  const PPV& ppv = doc.ppv;
  // Validate before touching anything.
  const int w = strip.WidthPixels();
  if (w <= 0) raise(err::DivisionByZero);
  const int n = doc.NumBars();
  const int first = CLng(ppv[ppv::FirstVisibleBar]);
  const int last = CLng(ppv[ppv::LastVisibleBar]);
  if (n < 1 || first < 1 || first > last || last > n || doc.series.dates.size() <= static_cast<size_t>(n))
    raise(err::SubscriptOutOfRange);
  const double margin = CDbl(ppv[ppv::RightMargin]);

  if (!view.dateAxisCache) view.dateAxisCache = std::make_shared<DateAxisCache>();
  DateAxisCache& cache = *view.dateAxisCache;
  updateLists(cache, view, first, last, CLng(ppv[ppv::RightMargin]));

  // The scale: x in bars, y in pixels.
  strip.Cls();
  const double bars = last - first + 1 + margin;
  strip.setScaleLeft(first - 0.5);
  strip.setScaleWidth(ppvSwitchOn(ppv[ppv::PPVOVCallsShow]) ? bars * (1 + kLadderPixels / w) : bars);
  if (strip.HeightPixels() < 9) strip.setSizePixels(w, 25);
  strip.setScaleTop(0);
  strip.setScaleHeight(strip.HeightPixels());

  const std::span<const DateTime> dates(doc.series.dates);
  const DateLabelMeasures m = measureDateLabels(strip);
  const UnitWidths widths = measureUnitWidths(dates, first, last);
  const DateStyleChoice choice = chooseDateLabelStyle(widths, m, CStr(ppv[ppv::Period]));
  strip.setScaleHeight(choice.firstHeight);
  strip.setSizePixels(w, choice.height);
  strip.setScaleHeight(choice.height);

  DateBlockInput in;
  in.lists = &cache.lists;
  in.dates = dates;
  in.firstVisible = first;
  in.lastVisible = last;
  in.rightMargin = margin;
  in.PixelWidth = m.PixelWidth;
  in.DateRowHeight = m.DateRowHeight;
  in.height = choice.height;
  in.minute5 = widths.minute5;
  in.minute15 = widths.minute15;
  in.TimeLabelWidth3 = m.TimeLabelWidth3;
  in.TimeLabelWidth4 = m.TimeLabelWidth4;
  const DateBlockResult block = drawDateLabelBlock(strip, choice.style, in);
  storeVerticalGrid(view, block.gridUnit ? &cache.lists[*block.gridUnit] : nullptr, first, last);
  const int height = block.fittedHeight ? *block.fittedHeight : choice.height;
  if (block.fittedHeight) strip.setSizePixels(w, height);
  // The window lays the strip out at this height. It is the height the
  // labels need, not the picture's present one: a window may hold the
  // picture at its old height until it lays it out again.
  view.DateStripHeight = height;

  const double left = strip.ScaleLeft(), width = strip.ScaleWidth();
  view.DateScaleA = static_cast<float>((first - left) / width);
  view.DateScaleB = static_cast<float>((last + margin - left) / width);
  view.IWPaintPending[0] = 0;
  view.IWRedrawPending[0] = 0;
}

}  // namespace

void prepareBoundaryIndex(const ChartDocument& doc, PreparedBoundaryIndex& out) noexcept {
  out.built = false;
  try {
    const std::string period = CStr(doc.ppv[ppv::Period]);
    out.bars = doc.NumBars();
    out.units = unitsOfPeriod(period).size();
    buildBoundaryIndex(doc.series.dates, out.bars, period, out.index);
    out.built = true;
  } catch (...) {
    // Built and reported by the drawing.
  }
}

void adoptBoundaryIndex(ChartView& view, PreparedBoundaryIndex&& prepared) {
  if (!prepared.built) return;
  if (!view.dateAxisCache) view.dateAxisCache = std::make_shared<DateAxisCache>();
  DateAxisCache& c = *view.dateAxisCache;
  c.index = std::move(prepared.index);
  noteIndexBuilt(c, view.dataGeneration, prepared.bars, prepared.units);
}

void DrawDates(ChartView& view) {
  Surface* strip = view.InnerWindow[0];
  if (!strip || !view.doc) {
    view.IWPaintPending[0] = 0;
    view.IWRedrawPending[0] = 0;
    return;
  }
  try {
    drawStrip(view, *strip);
  } catch (...) {
    // Bad input or data does not mend itself on the next tick: the strip
    // stops asking to be drawn (a zoom, resize or reload asks again), its
    // grid goes, and the error is reported once per chart.
    const int number = currentErrorNumber();
    view.VerticalGrid = {};
    view.IWPaintPending[0] = 0;
    view.IWRedrawPending[0] = 0;
    if (!view.DateStripErrorReported) {
      view.DateStripErrorReported = true;
      ReportUnexpectedError("Chart: DrawDates", number);
    }
  }
}

}  // namespace hv
