#include "paint/price_pane.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/variant.h"
#include "chart/chart_document.h"
#include "chart/ppv.h"
#include "paint/paint_pass.h"
#include "paint/pixel_columns.h"
#include "paint/signal_ladder.h"
#include "platform/surface.h"

namespace hv {

namespace {

constexpr const char* kSymbolFont = "Wingdings";

Colour colourItem(const PPV& ppv, int item) { return static_cast<Colour>(CLng(ppv[item])); }

void setVerticalScale(Surface& pane, double top, double height) {
  pane.setScaleTop(top);
  pane.setScaleHeight(height);
}

// The visible bars, checked once against every array a loop reads.
struct BarRange {
  int32_t first, last;
};

BarRange visibleBars(const ChartDocument& doc) {
  const PPV& ppv = doc.ppv;
  const BarRange r{CLng(ppv[ppv::FirstVisibleBar]), CLng(ppv[ppv::LastVisibleBar])};
  if (r.first <= r.last && (r.first < 1 || r.last > doc.NumBars())) raise(err::SubscriptOutOfRange);
  return r;
}

bool drawBars(PaintPass& pass, Surface& pane, const ChartDocument& doc, BarRange r, int32_t format) {
  const PriceSeries& s = doc.series;
  const BarColourReader colours(doc.barColours);
  if (format == 1) {
    const int32_t start = r.first == 1 ? 3 : r.first + 1;
    for (int32_t i = start; i <= r.last; ++i) {
      pane.Line(i - 1, s.close[i - 1], i, s.close[i], colours[i]);
      if (!pass.step()) return false;
    }
  } else if (format == 2) {
    for (int32_t i = r.first; i <= r.last; ++i) {
      pane.setForeColor(colours[i]);
      pane.Line(i - 0.35, s.open[i], i, s.open[i]);
      pane.Line(i + 0.35, s.close[i], i, s.close[i]);
      pane.Line(i, s.high[i], i, s.low[i]);
      if (!pass.step()) return false;
    }
  } else if (format == 3) {
    for (int32_t i = r.first; i <= r.last; ++i) {
      pane.setForeColor(colours[i]);
      const int32_t o = s.open[i], c = s.close[i];
      if (o < c && o != 0) {
        pane.Line(i, s.high[i], i, c);
        pane.Line(i, o, i, s.low[i]);
        pane.Line(i - 0.2, o, i + 0.2, c, std::nullopt, LineKind::Box);
      } else {
        pane.Line(i, s.high[i], i, s.low[i]);
        if (o > 0) pane.Line(i - 0.2, o, i + 0.2, c, std::nullopt, LineKind::FilledBox);
      }
      if (!pass.step()) return false;
    }
  }
  return true;
}

bool drawBalanceLines(PaintPass& pass, Surface& pane, const ChartDocument& doc, BarRange r) {
  for (const BalanceLineDraw& line : balanceLinesToDraw(doc, r.first, r.last)) {
    pane.setForeColor(line.colour);
    const std::vector<float>& v = *line.values;
    for (int64_t i = line.a + 1; i <= line.b; ++i) {
      pane.Line(static_cast<double>(i - 1), v[static_cast<size_t>(i - 1)], static_cast<double>(i),
                v[static_cast<size_t>(i)]);
      if (!pass.step()) return false;
    }
  }
  return true;
}

bool drawFractals(PaintPass& pass, Surface& pane, const ChartDocument& doc, BarRange r, int32_t markerFontSize) {
  const PPV& ppv = doc.ppv;
  const IndicatorSeries& ind = doc.indicators;
  const PriceSeries& s = doc.series;
  pane.setDrawWidth(3);
  pane.setFontTransparent(true);
  const std::string saved = pane.FontName();
  setFontNameIgnoringFailure(pane, kSymbolFont);
  pane.setFontSize(markerFontSize);
  // Fractals are judged up to the last visible bar when the range changes;
  // a bar past the flags computed so far has none.
  auto flag = [](const std::vector<int32_t>& v, int32_t i) { return static_cast<size_t>(i) < v.size() && v[static_cast<size_t>(i)] != 0; };
  const float halfWidth = pane.TextWidth(kGlyphFractalUp) / 2;
  const float height = pane.TextHeight(kGlyphFractalUp);
  const Colour up = colourItem(ppv, ppv::PPVOVFractUPColor), down = colourItem(ppv, ppv::PPVOVFractDNColor);
  for (int32_t i = r.first + 1; i <= r.last; ++i) {
    if (flag(ind.FracUp, i)) {
      pane.setCurrentX(i - halfWidth);
      pane.setCurrentY(static_cast<double>(s.high[i]) - height);
      pane.setForeColor(up);
      pane.Print(kGlyphFractalUp);
      if (!pass.step()) return false;
    }
    if (flag(ind.FracDn, i)) {
      pane.setCurrentX(i - halfWidth);
      pane.setCurrentY(s.low[i]);
      pane.setForeColor(down);
      pane.Print(kGlyphFractalDown);
      if (!pass.step()) return false;
    }
  }
  pane.setFontSize(CSng(ppv[ppv::RightScaleFontSize]));
  setFontNameIgnoringFailure(pane, saved);
  return true;
}

bool rowHasMarks(const int32_t* row) {
  int32_t any = 0;
  for (int c = sigcol::FPlusFill; c <= sigcol::ZonePlusEntry; ++c) any |= static_cast<int32_t>(row[c] > 0);
  for (int c = sigcol::FMinusFill; c <= sigcol::ShortExit; ++c) any |= static_cast<int32_t>(row[c] > 0);
  return any != 0;
}

bool gMarkedRowsKept = true;

// The bars of the table whose rows hold a mark, kept by the view for as long
// as the table's cells stay as they were: a pane shows a few hundred marks
// among a million rows, and scanning every row on every redraw costs more
// than all the rest of the pane.
const std::vector<int32_t>& markedRows(ChartView& view, const SignalTable& table) {
  if (gMarkedRowsKept && view.hitRowsStamp == table.stamp()) return view.hitRows;
  view.hitRows.clear();
  for (int32_t i = 1; i <= table.numBars(); ++i)
    if (rowHasMarks(table.row(i))) view.hitRows.push_back(i);
  view.hitRowsStamp = table.stamp();
  return view.hitRows;
}

void drawHits(ChartView& view, Surface& pane, const ChartDocument& doc, BarRange r, int32_t markerFontSize) {
  const PPV& ppv = doc.ppv;
  pane.setDrawWidth(view.BarWidthClass);
  pane.setFontTransparent(true);
  const std::string saved = pane.FontName();
  setFontNameIgnoringFailure(pane, kSymbolFont);
  pane.setFontSize(0.55 * markerFontSize);
  const float entryLift = 0.65f * pane.TextHeight(kGlyphLongEntry);
  const float exitLift = pane.TextHeight(kGlyphExit) / 2;
  const Colour longEntry = colourItem(ppv, ppv::PPVOVHitsLEntryCol), shortEntry = colourItem(ppv, ppv::PPVOVHitsSEntryCol);
  const Colour longExit = colourItem(ppv, ppv::PPVOVHitsLExitCol), shortExit = colourItem(ppv, ppv::PPVOVHitsSExitCol);
  auto mark = [&](int32_t i, int32_t v, Colour colour, double y, const char* glyph) {
    pane.setForeColor(colour);
    pane.PSet(i, v);
    pane.setCurrentX(i);
    pane.setCurrentY(y);
    pane.Print(glyph);
  };
  // Rows the signal engine has not made yet hold no fills.
  const int32_t lastRow = std::min(r.last, doc.signalTable.numBars());
  auto marks = [&](int32_t i) {
    const int32_t* row = doc.signalTable.row(i);
    for (int c = 10; c <= 14; ++c) {
      if (row[c] > 0) mark(i, row[c], longEntry, row[c] - static_cast<double>(entryLift), kGlyphLongEntry);
    }
    for (int c = 17; c <= 21; ++c) {
      if (row[c] > 0) mark(i, row[c], shortEntry, row[c], kGlyphShortEntry);
    }
    if (row[22] > 0) mark(i, row[22], longExit, row[22] - static_cast<double>(exitLift), kGlyphExit);
    if (row[23] > 0) mark(i, row[23], shortExit, row[23] - static_cast<double>(exitLift), kGlyphExit);
  };
  // A few bars of a long table whose list is not kept are read directly: a
  // new list would read every row.
  const SignalTable& table = doc.signalTable;
  if (!(gMarkedRowsKept && view.hitRowsStamp == table.stamp()) && int64_t{lastRow - r.first} * 4 < table.numBars()) {
    for (int32_t i = r.first + 1; i <= lastRow; ++i) marks(i);
  } else {
    const std::vector<int32_t>& rows = markedRows(view, table);
    for (auto it = std::lower_bound(rows.begin(), rows.end(), r.first + 1); it != rows.end() && *it <= lastRow; ++it)
      marks(*it);
  }
  pane.setFontSize(CSng(ppv[ppv::RightScaleFontSize]));
  setFontNameIgnoringFailure(pane, saved);
}

}  // namespace

void setMarkedRowsKept(bool on) { gMarkedRowsKept = on; }

std::vector<BalanceLineDraw> balanceLinesToDraw(const ChartDocument& doc, int32_t first, int32_t last) {
  struct SeriesLine {
    const std::vector<float>* values;
    int showItem, colourItem, reach, neverBefore;
  };
  const PPV& ppv = doc.ppv;
  const IndicatorSeries& ind = doc.indicators;
  const SeriesLine seriesLines[] = {
      {&ind.Jaw, ppv::PPVOVBLLongShow, ppv::PPVOVBLLongColor, 8, 22},
      {&ind.Teeth, ppv::PPVOVBLMediumShow, ppv::PPVOVBLMediumColor, 5, 14},
      {&ind.Lips, ppv::PPVOVBLShortShow, ppv::PPVOVBLShortColor, 3, 9},
      {&ind.PurpleLine, ppv::PPVOVBLPurpleShow, ppv::PPVOVBLPurpleColor, 0, 6},
  };
  const int64_t margin = CLng(ppv[ppv::RightMargin]);
  std::vector<BalanceLineDraw> out;
  for (const SeriesLine& line : seriesLines) {
    if (!ppvSwitchOn(ppv[line.showItem])) continue;
    const int64_t lastIndex = static_cast<int64_t>(line.values->size()) - 1;
    auto clampEnd = [&](int64_t v) {
      if (v > lastIndex) v = lastIndex;
      if (v > last + static_cast<int64_t>(line.reach)) v = last + line.reach;
      if (v < line.neverBefore) v = line.neverBefore;
      return v;
    };
    const int64_t a = clampEnd(first), b = clampEnd(last + margin);
    if (b > a + 1) out.push_back({line.values, a, b, colourItem(ppv, line.colourItem)});
  }
  return out;
}

int32_t setPriceScaleForMarkers(Surface& pane, float yMax, float yMin) {
  const double range = static_cast<double>(yMax) - yMin;
  setVerticalScale(pane, yMax + 0.06 * range, 1.12 * -range);
  const std::string saved = pane.FontName();
  setFontNameIgnoringFailure(pane, kSymbolFont);
  pane.setFontSize(3);
  int32_t markerFontSize = 3;
  do {
    pane.setFontSize(pane.FontSize() + 1);
    markerFontSize = static_cast<int32_t>(std::nearbyint(pane.FontSize()));
  } while (!(pane.TextWidth(kGlyphFractalUp) > 1.5 || pane.FontSize() >= 14));
  const double gh = pane.TextHeight(kGlyphFractalUp);
  setVerticalScale(pane, yMax - gh + 0.06 * (range - 2 * gh), 1.12 * (-range + 2 * gh));
  setFontNameIgnoringFailure(pane, saved);
  return markerFontSize;
}

bool drawPriceSeries(PaintPass& pass, Surface& pane, int32_t markerFontSize) {
  ChartView& view = pass.view();
  const ChartDocument& doc = pass.doc();
  const PPV& ppv = doc.ppv;
  const BarRange r = visibleBars(doc);
  const int32_t format = CLng(ppv[ppv::PPVMainFormat]);

  if (denseColumnsApply(pane, r.first, r.last)) {
    if (!drawDenseBarsAndLines(pass, pane, doc, r.first, r.last, format)) return false;
  } else {
    if (!drawBars(pass, pane, doc, r, format)) return false;
    if (!drawBalanceLines(pass, pane, doc, r)) return false;
  }
  if (ppvSwitchOn(ppv[ppv::PPVOVFractShow])) {
    if (!drawFractals(pass, pane, doc, r, markerFontSize)) return false;
  }
  if (ppvSwitchOn(ppv[ppv::PPVOVHitsShow])) drawHits(view, pane, doc, r, markerFontSize);
  pane.setDrawWidth(1);
  if (ppvSwitchOn(ppv[ppv::PPVOVCallsShow])) Sys_OV_DrawCurrentSignals(view, pane);
  return true;
}

}  // namespace hv
