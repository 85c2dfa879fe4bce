/*
 * Draws the current-signal ladder for the last visible bar. ladderRows names the nine values of
 * the bar's signal row, layoutLadder sorts them and spreads their labels, and drawLadder prints
 * them from the top with a leader from each price to its label. Drawing stops at the first zero
 * value, so it depends on the sort putting zeros last. Both public entry points run the same
 * drawing under an error guard, one of them with a pass of its own.
 */
#include "paint/signal_ladder.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/nondecimal.h"
#include "base/variant.h"
#include "chart/chart_document.h"
#include "chart/chart_view.h"
#include "paint/paint_pass.h"
#include "platform/surface.h"

namespace hv {

namespace {

constexpr const char* kMom = "MOM";

// Widening to 64 bits first gives even the lowest int32_t value a valid magnitude.
int64_t magnitude(int32_t v) { return std::llabs(static_cast<long long>(v)); }

// UTF-8 of the symbol font's character codes used by the MOM label.
const char* arrowChar(int code) {
  switch (code) {
    case 225: return "\xC3\xA1";
    case 226: return "\xC3\xA2";
    case 233: return "\xC3\xA9";
    case 234: return "\xC3\xAA";
    default: return "";
  }
}

}  // namespace

Ladder ladderRows(const int32_t* r, int32_t close) {
  static constexpr const char* names[9] = {"F+", "BL+", "AO+", "AC+", kMom, "AC-", "AO-", "BL-", "F-"};
  Ladder rows;
  for (int i = 0; i < 9; ++i) {
    rows[static_cast<size_t>(i)].name = names[i];
    // Elements 1 to 9 of r are read. The fifth is a state code, not a price, so it only decides
    // whether the close is shown.
    rows[static_cast<size_t>(i)].value = i == 4 ? (r[5] != 0 ? close : 0) : r[i + 1];
  }
  return rows;
}

Ladder layoutLadder(Ladder rows, int32_t close, float s, float yMax, float yMin) {
  // The sort compares magnitudes, so a greyed -120 stands above an active 100.
  for (size_t i = 0; i < 8; ++i)
    for (size_t j = i + 1; j < 9; ++j)
      if (magnitude(rows[i].value) < magnitude(rows[j].value)) std::swap(rows[i], rows[j]);
  for (auto& r : rows) r.position = 0;
  const float c = static_cast<float>(close);
  // k: the first row below the close (1-based); none means every row lies
  // at or above it, so all of them are placed upward.
  size_t k = 0;
  // MOM's value equals the close, so it is not taken as below it, while a zero row is below any
  // positive close.
  for (size_t i = 0; i < 9 && k == 0; ++i)
    if (magnitude(rows[i].value) < close) k = i + 1;
  // With 10, the upward loop starts at the ninth row and the downward loop does not run.
  if (k == 0) k = 10;
  // After the sort, a zero in the first row means that all nine are zero and nothing needs
  // placing.
  if (rows[0].value != 0) {
    float y = c;
    // Works from the row nearest the close to the top. With close 100, s 5 and prices 104 and 102,
    // MOM stays at 100, 102 moves to 105 and 104 to 110.
    for (size_t i = k - 1; i >= 1; --i) {
      LadderRow& r = rows[i - 1];
      if (r.name == kMom) {
        r.position = c;
      } else {
        r.position = static_cast<float>(magnitude(r.value));
        if (r.position < y + s) r.position = y + s;
      }
      y = r.position;
    }
    y = c;
    // The mirror image below the close: with close 100 and s 5, prices 98 and 97 go to 95 and 90.
    for (size_t i = k; i <= 9 && rows[i - 1].value != 0; ++i) {
      LadderRow& r = rows[i - 1];
      r.position = static_cast<float>(magnitude(r.value));
      if (r.position > y - s) r.position = y - s;
      y = r.position;
    }
    // Lowering the top row can squeeze the rows under it, so the gaps are restored downward. With
    // yMax 108 and s 5, labels at 110, 105 and 100 become 108, 103 and 98.
    if (rows[0].position > yMax) rows[0].position = yMax;
    for (size_t j = 1; j < 9 && rows[j].value != 0; ++j)
      if (rows[j].position > rows[j - 1].position - s) rows[j].position = rows[j - 1].position - s;
    size_t last = 0;
    for (size_t j = 0; j < 9; ++j)
      if (rows[j].value != 0) last = j;
    // This runs last, so the lower limit wins: when the rows need more room than the pane has, the
    // top ones are pushed past yMax again.
    if (rows[last].position < yMin) rows[last].position = yMin;
    for (size_t i = last; i-- > 0;)
      if (rows[i].position < rows[i + 1].position + s) rows[i].position = rows[i + 1].position + s;
  }
  return rows;
}

std::string momGlyphs(int32_t code) {
  static constexpr int first[5] = {0, 226, 225, 234, 233};
  static constexpr int second[5] = {0, 225, 226, 233, 234};
  const int32_t t = code / 10, u = code % 10;
  if (code < 0 || t < 1 || t > 4 || u < 1 || u > 4) return {};
  // The units digit picks the first character and the tens digit the second: code 23 gives
  // characters 234 and 226.
  return std::string(arrowChar(first[u])) + arrowChar(second[t]);
}

namespace {

void drawLadder(PaintPass& pass, Surface& pane) {
  const ChartDocument& doc = pass.doc();
  const InkPolicy& ink = pass.ink();
  const PPV& ppv = doc.ppv;
  const int b = CLng(ppv[ppv::LastVisibleBar]);
  // A bar the engine has not reached (or a table not yet made for these
  // bars) has no current signals to show.
  if (b < 1 || b > doc.signalTable.numBars() || doc.signalTable(sigcol::RowMark, b) == 0) return;
  // On paper the size is saved as a whole number, so 9.8 comes back as 10 at the end.
  const double savedSize = ink.paper ? std::nearbyint(pane.FontSize()) : pane.FontSize();
  const std::string savedName = pane.FontName();
  pane.setFontSize(CDbl(ppv[ppv::PPVOVCallsFontSize]));
  setFontNameIgnoringFailure(pane, CStr(ppv[ppv::PPVOVCallsFontName]));
  const int32_t* row = doc.signalTable.row(b);
  // close is indexed by the bar number itself, so it needs at least b + 1 elements.
  if (b < 1 || static_cast<size_t>(b) >= doc.series.close.size()) raise(err::SubscriptOutOfRange);
  const int32_t close = doc.series.close[static_cast<size_t>(b)];
  const float h = std::fabs(pane.TextHeight("X"));
  // A label box is about 0.98 of h high, so a spacing of 1.2 h leaves a gap between neighbours.
  const float s = 1.2f * h;
  const Ladder rows = layoutLadder(ladderRows(row, close), close, s, doc.YScaleMax.at(1), doc.YScaleMin.at(1));

  // The length unit: a pixel on the screen, 0.15 of an "x" on paper.
  const double u = ink.ladderUnitFromText ? 0.15 * pane.TextWidth("x") : pane.ScaleWidth() / pane.WidthPixels();
  // The leader starts two units right of the margin, runs level for 5 units, slants for 6 and runs
  // level for 2 to the label at x3.
  const double x0 = CDbl(ppv[ppv::LastVisibleBar]) + CDbl(ppv[ppv::RightMargin]) + 0.35 + 2 * u;
  const double x1 = x0 + 5 * u, x2 = x1 + 6 * u, x3 = x2 + 2 * u;
  pane.setFontTransparent(true);
  pane.SetBkMode(BkTransparent);
  pane.setDrawWidth(1);
  const Colour back = ink.fill(static_cast<Colour>(ppvColour(ppv[ppv::GeneralBackColor])));
  // A colour setting, or the ink in force on a page printed without colour.
  auto inkOf = [&](int item) { return ink.colour ? static_cast<Colour>(ppvColour(ppv[item])) : pane.ForeColor(); };
  for (const LadderRow& r : rows) {
    if (r.value == 0) break;
    const double y = r.position;
    if (r.name == kMom) {
      pane.setForeColor(inkOf(ppv::PPVOVCallsMOMColor));
      const std::string text = " " + momGlyphs(row[sigcol::ACState]) + " ";
      const std::string name = pane.FontName();
      setFontNameIgnoringFailure(pane, "WingDings");
      pane.setFontSize(CDbl(ppv[ppv::PPVOVCallsFontSize]));
      // The symbol font has its own height, so the box is sized from hm and not from h.
      const float hm = std::fabs(pane.TextHeight("X"));
      const double w = pane.TextWidth(text);
      pane.Line(x3, y + hm / 1.8, x3 + w, y - hm / 1.8, back, LineKind::FilledBox);
      pane.Line(x3, y + hm / 1.8, x3 + w, y - hm / 1.8, pane.ForeColor(), LineKind::Box);
      pane.setCurrentX(x3);
      pane.setCurrentY(y + hm / 2);
      pane.Print(text);
      setFontNameIgnoringFailure(pane, name);
      continue;
    }
    Colour colour = inkOf(magnitude(r.value) > close ? ppv::PPVOVCallsLongColor : ppv::PPVOVCallsShortColor);
    if (r.value < 0) colour = inkOf(ppv::PPVOVCallsDisabledColor);
    pane.setForeColor(colour);
    // Paper rules a greyed entry's leader and box dotted.
    if (r.value < 0 && ink.dottedGreyedEntries) pane.setDrawStyle(drawstyle::Dot);
    const double p = static_cast<double>(magnitude(r.value));
    // The leader starts at the true price p and bends to y, so a label moved by the layout still
    // points at its price.
    pane.Line(x0, p, x1, p, colour);
    pane.Line(x1, p, x2, y, colour);
    pane.Line(x2, y, x3, y, colour);
    const std::string text =
        " " + FormatNonDecimalPrice(ppv, Variant(static_cast<int32_t>(magnitude(r.value)))) + " " + r.name + " ";
    const double w = pane.TextWidth(text);
    pane.Line(x3, y + h / 2, x3 + w, y - h / 2.1, back, LineKind::FilledBox);
    pane.Line(x3, y + h / 2, x3 + w, y - h / 2.1, colour, LineKind::Box);
    // Back to solid before the next row, which may be an active entry.
    if (ink.dottedGreyedEntries) pane.setDrawStyle(drawstyle::Solid);
    pane.setCurrentX(x3);
    pane.setCurrentY(y + h / 2);
    pane.Print(text);
  }
  pane.setFontTransparent(true);
  pane.setFontSize(savedSize);
  setFontNameIgnoringFailure(pane, savedName);
}

}  // namespace

void Sys_OV_DrawCurrentSignals(ChartView& view, Surface& pane) {
  if (!view.doc) return;
  PaintPass pass(view);
  paintGuarded(view, "Chart: Sys_OV_DrawCurrentSignals", [&] { drawLadder(pass, pane); });
}

void Sys_OV_DrawCurrentSignals(PaintPass& pass, Surface& pane) {
  paintGuarded(pass, pass.ink().paper ? "Chart: Sys_OV_Printer_Calls" : "Chart: Sys_OV_DrawCurrentSignals",
               [&] { drawLadder(pass, pane); });
}

}  // namespace hv
