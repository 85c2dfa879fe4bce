/*
 * Draws a pane's value scales left and right of the bars, its horizontal grid and the note naming
 * the power of ten its labels were divided by. drawYAxisBody turns the height of a text line into
 * a raw step, rounds it up to label and minor steps through a step table, and lists the values
 * that the grid and both scales share. drawScale then prints ticks and labels, and stores any note
 * in the view's label records. DrawMultiplier paints those records, so it must run after DrawYAxis
 * for the same pane and before DrawYAxis for another, which clears them.
 */
#include "paint/value_axis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "base/nondecimal.h"
#include "base/text.h"
#include "base/variant.h"
#include "chart/ppv.h"
#include "paint/paint_pass.h"
#include "platform/message_box.h"
#include "platform/surface.h"

namespace hv {

// ---------------------------------------------------------------------------
// Steps and label texts

StepMantissa stepMantissa(float rawStep) {
  // "#.0000000e-000000": one digit, seven decimals, the exponent.
  char buf[64];
  // Printing and reading back splits the step without logarithms: 0.25 becomes "2.5000000e-01", so
  // m is 2.5 and e is -1. A zero step gives 0 for both.
  std::snprintf(buf, sizeof buf, "%.7e", static_cast<double>(rawStep));
  StepMantissa out;
  const std::string_view text(buf);
  const size_t e = text.find('e');
  if (e == std::string_view::npos) return out;  // not finite
  out.m = std::strtod(std::string(text.substr(0, std::min<size_t>(e, 9))).c_str(), nullptr);
  out.e = static_cast<int32_t>(std::strtol(buf + e + 1, nullptr, 10));
  return out;
}

// Picks the first of 1, 2, 5 and 10 that is not below the mantissa. The result holds the label
// step S x 10^E, then the minor step T x 10^F: m 2.5 and e -1 give labels every 0.5 and ticks
// every 0.1.
AxisSteps decimalAxisSteps(StepMantissa ms) {
  const int32_t e = ms.e;
  if (ms.m > 5) return {1, e + 1, 2, e};
  if (ms.m > 2) return {5, e, 1, e};
  if (ms.m > 1) return {2, e, 5, e - 1};
  return {1, e, 2, e - 1};
}

namespace {
// Whole fractions as S x 10^E.
constexpr AxisSteps fracSteps(int32_t s, int32_t e, int32_t t, int32_t f) { return {s, e, t, f}; }
// Each pair is a significand and a power of ten, which holds these fractions exactly: 625 x 10^-4
// is 1/16. They can then go through stepValue like the decimal steps.
constexpr int32_t kOne[] = {1, 0}, kHalf[] = {5, -1}, kQuarter[] = {25, -2}, kEighth[] = {125, -3},
                  k16th[] = {625, -4}, k32nd[] = {3125, -5}, k64th[] = {15625, -6};
constexpr AxisSteps steps(const int32_t* label, const int32_t* minor) {
  return fracSteps(label[0], label[1], minor[0], minor[1]);
}
}  // namespace

// With e at -1 the tests a, b and c mean a raw step above 0.4, 0.2 and 0.1; with e at -2, d and ee
// mean above 0.04 and 0.02. They overlap, so each branch below must test the coarsest first.
std::optional<AxisSteps> fractionAxisSteps(StepMantissa ms, double denominator) {
  const double m = ms.m;
  const int32_t e = ms.e;
  const bool a = m > 4 && e >= -1, b = m > 2 && e >= -1, c = m > 1 && e >= -1;
  const bool d = m > 4 && e >= -2, ee = m > 2 && e >= -2;
  if (denominator == 2 || denominator == 4) {
    if (a) return steps(kOne, kQuarter);
    return steps(kHalf, kQuarter);
  }
  if (denominator == 8) {
    if (a) return steps(kOne, kQuarter);
    if (b) return steps(kHalf, kQuarter);
    return steps(kQuarter, kEighth);
  }
  if (denominator == 16) {
    if (a) return steps(kOne, kQuarter);
    if (b) return steps(kHalf, kQuarter);
    if (c) return steps(kQuarter, kEighth);
    return steps(kEighth, k16th);
  }
  if (denominator == 32) {
    if (a) return steps(kOne, kQuarter);
    if (b) return steps(kHalf, kQuarter);
    if (c) return steps(kQuarter, kEighth);
    // For example, a raw step of 0.06 has m 6 and e -2: a, b and c fail on the exponent and d
    // holds, giving labels every 1/8 and ticks every 1/16.
    if (d) return steps(kEighth, k16th);
    return steps(k16th, k32nd);
  }
  if (denominator == 64) {
    if (a) return steps(kOne, kQuarter);
    if (b) return steps(kHalf, kQuarter);
    if (c) return steps(kQuarter, kEighth);
    if (d) return steps(kEighth, k16th);
    if (ee) return steps(k16th, k32nd);
    return steps(k32nd, k64th);
  }
  // The caller keeps its decimal steps when it gets no value.
  return std::nullopt;
}

double stepValue(int32_t s, int32_t e) {
  // Dividing by a positive power avoids multiplying by an inexact one such as 0.1; 625 and -4 give
  // exactly 0.0625.
  return e >= 0 ? s * std::pow(10.0, e) : s / std::pow(10.0, -static_cast<double>(e));
}

// Lists the multiples of step from the top of the scale down to bottom, which is included. A top
// of 103.7, a bottom of 90 and a step of 5 give 100, 95 and 90, so the count is 3.
ValueLadder valueLadder(float scaleTop, float bottom, float step) {
  ValueLadder out;
  out.step = step;
  // Writing the test as a negated comparison turns away a NaN step as well as zero and negative
  // ones.
  if (!(step > 0) || !std::isfinite(step) || !std::isfinite(scaleTop) || !std::isfinite(bottom)) return out;
  out.top = static_cast<float>(std::floor(static_cast<double>(scaleTop) / step) * step);
  if (!std::isfinite(out.top) || out.at(0) < bottom) return out;
  const double span = (out.top - static_cast<double>(bottom)) / step;
  // The span is compared with the cap before the cast, because a huge span would not fit an int.
  int n = span >= kMaxLadderValues ? kMaxLadderValues : static_cast<int>(std::floor(span)) + 1;
  // Settle the count on the single-precision values the loop compares.
  while (n > 0 && out.at(n - 1) < bottom) --n;
  while (n < kMaxLadderValues && !(out.at(n) < bottom)) ++n;
  out.count = n;
  return out;
}

std::string hashText(double v) {
  // Anything that rounds to zero gives an empty text, so 0.4 prints nothing here; decimalLabelText
  // turns that into "0".
  const double r = std::round(v);  // halves away from zero
  if (r == 0 || !std::isfinite(r)) return "";
  // The largest double has 309 digits before the point, so 400 characters are enough for any
  // finite value.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.0f", r);
  return buf;
}

namespace {
// Up to four decimals, trailing zeros dropped, no leading zero before the
// point (the "#" placeholders write none) and no point after a whole value.
std::string fourDecimalsText(double x) {
  // Working on the value times 10,000 rounds once for both parts: 0.25 becomes 2500, so whole is
  // 0, frac is 2500 and the text is ".25".
  const double r = std::round(std::fabs(x) * 1e4);
  if (!std::isfinite(r)) return hashText(x);
  const double whole = std::floor(r / 1e4);
  int frac = static_cast<int>(r - whole * 1e4);
  std::string out;
  // A tiny negative value that rounds to zero gets no lone minus sign.
  if (x < 0 && r != 0) out += '-';
  if (whole != 0) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", whole);
    out += buf;
  }
  if (frac != 0) {
    char digits[8];
    // Padding to four digits keeps the zeros after the point: 0.05 gives "0500" and then ".05".
    std::snprintf(digits, sizeof digits, "%04d", frac);
    std::string_view d(digits);
    while (!d.empty() && d.back() == '0') d.remove_suffix(1);
    out += '.';
    out += d;
  }
  return out;
}

bool wholeToFourDecimals(double v) {
  const double r = std::round(std::fabs(v) * 1e4);
  // A value too large to scale, or not finite, counts as whole and so goes to hashText.
  return !std::isfinite(r) || std::fmod(r, 1e4) == 0;
}
}  // namespace

std::string decimalLabelText(double v, double multiplier) {
  // The choice of format looks at v before the division: 2500 with multiplier 10 gives "250", and
  // 2.5 with multiplier 1 gives "2.5".
  std::string text = wholeToFourDecimals(v) ? hashText(v / multiplier) : fourDecimalsText(v / multiplier);
  if (val(text) == 0) return "0";
  return text;
}

// Compares texts by their number of characters, a minus sign included, not by drawn width. The
// first of equally long ones wins, and 0 comes back when every text is empty, which keeps the
// multiplier at 1.
float widestLabelValue(const ValueLadder& labels, double divisor) {
  float widest = 0;
  size_t longest = 0;
  for (int j = 0; j < labels.count; ++j) {
    const float y = labels.at(j);
    const size_t n = hashText(y / divisor).size();
    if (n > longest) {
      longest = n;
      widest = y;
    }
  }
  return widest;
}

// Raises the multiplier tenfold until the longest label fits. If three digits fit, 125000 is tried
// as 125000, 12500, 1250 and 125, and the answer is 1000.
double scaleMultiplier(float widest, double divisor, float labelAreaWidth,
                       const std::function<float(std::string_view)>& textWidth) {
  double multiplier = 1;
  std::string text = hashText(widest / divisor / multiplier);
  // Each round divides the text's value by ten, so a value that is finite
  // reaches one digit within a few hundred rounds; the bound is a backstop.
  for (int round = 0; round < 400; ++round) {
    // A value below ten is left as it is even if too wide, since dividing further would leave no
    // digit to show.
    if (!(textWidth(text) > labelAreaWidth && widest != 0 && std::fabs(val(text)) >= 10 && text.size() != 1)) break;
    multiplier *= 10;
    text = hashText(widest / divisor / multiplier);
  }
  return multiplier;
}

std::string multiplierText(double multiplier) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "x%.0f", multiplier);
  return buf;
}

// ---------------------------------------------------------------------------
// Drawing

namespace {

// The screen's and the page's trace names of the two routines.
const char* axisTrace(const InkPolicy& ink) { return ink.paper ? "Chart: Printer_DrawYAxis" : "Chart: DrawYAxis"; }
const char* noteTrace(const InkPolicy& ink) { return ink.paper ? "Chart: printerDrawMultiplier" : "Chart: DrawMultiplier"; }

Colour colourItem(const PPV& ppv, int item) { return static_cast<Colour>(ppvColour(ppv[item])); }
bool itemSet(const PPV& ppv, int item) { return ppvFlagSet(ppv[item]); }

void setScaleFont(Surface& pane, const PPV& ppv, int nameItem, int sizeItem) {
  const std::string name = CStr(ppv[nameItem]);
  setFontNameIgnoringFailure(pane, name);
  pane.setFontSize(CSng(ppv[sizeItem]));
  setFontNameIgnoringFailure(pane, name);
}

// Shows the unknown-denominator warning once per chart and value.
void warnUnknownNonDecimal(ChartView& view, const Variant& denominator) {
  const std::string value = CStr(denominator);
  auto& warned = view.nonDecimalWarned;
  if (std::find(warned.begin(), warned.end(), value) != warned.end()) return;
  // Recorded before the box opens, so a repaint while it is open does not warn again.
  warned.push_back(value);
  showMessageBox("Warning:", "Unknown non-decimal format: " + value, MsgButtons::Ok);
}

// One value scale, left or right of the bars.
struct ScaleSide {
  bool left;
  int colourItem, fontNameItem, fontSizeItem;
  double axisX;        // the axis line
  // Tick ends in drawing order, so "from" can be the outer end or the end on the axis; placeTicks
  // decides.
  double majorFrom, majorTo, minorFrom, minorTo;
  double shortTickEnd;  // the outer end of the short ticks
  double labelX;       // right edge (left scale) or left edge (right scale)
  float labelAreaWidth;
  // Points at the view's record for this side and does not own it.
  MultiplierLabel* record;
};

// A side's ticks of length len (units of u) at axis x, pointing away from
// the bars (dir -1 left, +1 right), in the direction the policy draws them.
void placeTicks(const InkPolicy& ink, double x, int dir, double u, double& from, double& to, double len) {
  // For a right scale at x 10 with len 4 and u 0.5 the outer end is 12. A left tick starts at its
  // outer end whatever the policy says.
  const double end = x + dir * len * u;
  if (dir < 0 || ink.ticksFromOuterEnd) {
    from = end;
    to = x;
  } else {
    from = x;
    to = end;
  }
}

ScaleSide makeSide(const InkPolicy& ink, bool left, double axisX, double u, const Surface& s,
                   MultiplierLabel* record) {
  ScaleSide side{};
  side.left = left;
  side.colourItem = left ? ppv::LeftScaleForeColor : ppv::RightScaleForeColor;
  side.fontNameItem = left ? ppv::LeftScaleFontName : ppv::RightScaleFontName;
  side.fontSizeItem = left ? ppv::LeftScaleFontSize : ppv::RightScaleFontSize;
  side.axisX = axisX;
  const int dir = left ? -1 : 1;
  placeTicks(ink, axisX, dir, u, side.majorFrom, side.majorTo, ink.longTick);
  placeTicks(ink, axisX, dir, u, side.minorFrom, side.minorTo, ink.shortTick);
  side.shortTickEnd = axisX + dir * ink.shortTick * u;
  side.labelX = axisX + dir * ink.labelGap * u;
  // The room runs from the label's inner edge to the edge of the surface. It can be negative in a
  // narrow margin, and then any text counts as too wide.
  side.labelAreaWidth = left ? static_cast<float>(side.labelX - s.ScaleLeft())
                             : static_cast<float>(static_cast<double>(s.ScaleLeft()) + s.ScaleWidth() - side.labelX);
  side.record = record;
  return side;
}

// Sizes the multiplier note of a side (the surface's font name is the
// side's): u is one length unit across; the note's box stands lift over
// foot, the pane's lower edge.
void sizeMultiplierLabel(Surface& s, const PPV& ppv, const InkPolicy& ink, const ScaleSide& side,
                         const std::string& text, double u, double foot, double lift) {
  // A pane window without height has no unit to lift a note by.
  if (!std::isfinite(lift)) raise(err::DivisionByZero);
  // The note is set at three quarters of the scale's font size, up to the policy's cap.
  double size = 0.75 * CSng(ppv[side.fontSizeItem]);
  if (size > ink.noteFontCap) size = ink.noteFontCap;
  s.setFontSize(size);
  MultiplierLabel& rec = *side.record;
  rec.Show = -1;
  // The size is read back from the surface, because the box below is measured with the size really
  // in force.
  rec.LabelFontSize = static_cast<float>(s.FontSize());
  const float sp = s.TextWidth(" ");
  const float tw = s.TextWidth(text), th = s.TextHeight(text);
  if (side.left) {
    rec.BoxX1 = static_cast<float>(side.shortTickEnd - tw - 1.4 * sp);
    // In a narrow margin the box is held at the surface's left edge, even if it then reaches over
    // the ticks.
    if (rec.BoxX1 < s.ScaleLeft()) rec.BoxX1 = s.ScaleLeft();
  } else {
    rec.BoxX1 = static_cast<float>(side.shortTickEnd + 0.7 * sp);
    const float rightEdge = s.ScaleLeft() + s.ScaleWidth();
    if (rightEdge < static_cast<float>(rec.BoxX1 + tw + sp + 2 * u)) {
      // Pulled back so that the box, which is tw + sp + u wide, ends one unit short of the right
      // edge.
      rec.BoxX1 = static_cast<float>(static_cast<double>(rightEdge) - tw - sp - 2 * u);
    }
  }
  // Heights and lift carry the sign of the scale, so the same sums work in either direction. With
  // foot 90, a pane height of -20 and 400 units the lift is -0.1, and the box's lower edge comes
  // to 90.1.
  rec.BoxY1 = static_cast<float>(foot - th - lift);
  rec.BoxX2 = static_cast<float>(static_cast<double>(rec.BoxX1) + tw + sp + u);
  rec.BoxY2 = static_cast<float>(static_cast<double>(rec.BoxY1) + th);
  rec.TextX = static_cast<float>(static_cast<double>(rec.BoxX1) + sp / 2.0 + u);
  rec.TextY = rec.BoxY1;
  rec.Text = text;
}

// What the grid and both scales share, worked out once so that their lines fall on the same
// values.
struct AxisPlan {
  const PPV* ppv;
  // Ladder values are in the pane's units; dividing by this gives the number shown in a decimal
  // label.
  int32_t divisor;
  bool fractions;  // labels as fractions, multiplier 1
  ValueLadder labels, minors;
  float top, bottom;
  double noteFoot, noteLift;  // the pane's lower edge, and two units of its window's height
};

// Draws one scale; false when the pass must return (AbortRedraw).
bool drawScale(PaintPass& pass, Surface& s, const AxisPlan& plan, const ScaleSide& side, double u) {
  const PPV& ppv = *plan.ppv;
  s.setForeColor(pass.ink().lineInk(colourItem(ppv, side.colourItem)));
  setFontNameIgnoringFailure(s, CStr(ppv[side.fontNameItem]));
  s.setFontSize(CSng(ppv[side.fontSizeItem]));
  s.Line(side.axisX, plan.top, side.axisX, plan.bottom);
  // The sign is kept: half is negative on a scale that grows upward, and the room test and text
  // position below rely on that.
  const float half = s.TextHeight("X") / 2;
  for (int j = 0; j < plan.minors.count; ++j) {
    const float y = plan.minors.at(j);
    s.Line(side.minorFrom, y, side.minorTo, y);
  }
  double multiplier = 1;
  if (!plan.fractions) {
    // Fraction texts cannot be shortened by a power of ten, so they skip this and keep multiplier
    // 1.
    const float widest = widestLabelValue(plan.labels, plan.divisor);
    multiplier = scaleMultiplier(widest, plan.divisor, side.labelAreaWidth,
                                 [&](std::string_view t) { return s.TextWidth(t); });
  }
  bool printed = false;
  for (int j = 0; j < plan.labels.count; ++j) {
    const float y = plan.labels.at(j);
    // A label is printed only if its whole height lies inside the pane. With top 100, bottom 0 and
    // half -3, 98 would reach 101 and gets a tick alone, while 96 is printed.
    if (static_cast<float>(y - half) < plan.top && plan.bottom < static_cast<float>(y + half)) {
      // The fraction formatter takes the undivided value, the decimal one the value in shown
      // units.
      const std::string text = plan.fractions ? FormatNonDecimalPrice(ppv, Variant(y))
                                              : decimalLabelText(static_cast<double>(y) / plan.divisor, multiplier);
      // Left labels end at labelX, so their width is subtracted; right labels start there.
      s.setCurrentX(side.left ? side.labelX - s.TextWidth(text) : side.labelX);
      s.setCurrentY(static_cast<double>(y) - half);
      s.Print(text);
      printed = true;
    }
    s.Line(side.majorFrom, y, side.majorTo, y);
    // Stopping here leaves the side without a note, since its record was cleared at the start of
    // drawYAxisBody.
    if (!pass.testCounter()) return false;
  }
  // A note without any printed label would explain nothing, so both conditions are needed.
  if (multiplier > 1 && printed) {
    sizeMultiplierLabel(s, ppv, pass.ink(), side, multiplierText(multiplier), u, plan.noteFoot, plan.noteLift);
  } else {
    side.record->Show = 0;
  }
  return true;
}

void drawYAxisBody(PaintPass& pass, Surface& s, const PaneScale& pane, int32_t fractionsAllowed, int32_t divisor) {
  ChartView& view = pass.view();
  const PPV& ppv = pass.doc().ppv;
  const InkPolicy& ink = pass.ink();
  // The notes belong to this pane and this pass: a side that is not drawn
  // shows none, whatever an earlier pane or pass left.
  view.LeftMultiplierLabel.Show = 0;
  view.RightMultiplierLabel.Show = 0;
  // The records are cleared before this return, so a hidden pane does not keep another pane's
  // notes.
  if (!pane.visible) return;

  pass.yieldOnce();
  const bool left = itemSet(ppv, ppv::LeftScaleShow), right = itemSet(ppv, ppv::RightScaleShow);
  const bool grid = itemSet(ppv, ppv::ShowHorizontalGrid);
  if (!left && !right && !grid) return;
  // Nothing can be spaced on a surface without pixels or with no divisor.
  if (divisor <= 0 || s.WidthPixels() <= 0 || s.HeightPixels() <= 0) return;

  // The font one label line is measured in: the taller of the shown ones.
  auto leftFont = [&] { setScaleFont(s, ppv, ppv::LeftScaleFontName, ppv::LeftScaleFontSize); };
  auto rightFont = [&] { setScaleFont(s, ppv, ppv::RightScaleFontName, ppv::RightScaleFontSize); };
  if (left && !right) {
    leftFont();
  } else if (right && !left) {
    rightFont();
  } else if (left && right) {
    leftFont();
    const float h1 = std::fabs(s.TextHeight("X"));
    rightFont();
    const float h2 = std::fabs(s.TextHeight("X"));
    // The right scale's font is in force at this point, so only a taller left one has to be set
    // again.
    if (h1 > h2) leftFont();
  }

  // One label needs 1.2 text heights. A height of -25 with divisor 100 gives 0.3, which becomes a
  // label step of 0.5 and a minor step of 0.1, or 50 and 10 in the pane's units.
  const float rawStep = static_cast<float>(std::fabs(s.TextHeight("X") * 1.2) / divisor);
  const StepMantissa ms = stepMantissa(rawStep);
  const double denominator = CDbl(ppv[ppv::NonDecimal]);
  AxisPlan plan;
  plan.ppv = &ppv;
  plan.divisor = divisor;
  plan.fractions = denominator != 0 && fractionsAllowed != 0;
  AxisSteps st = decimalAxisSteps(ms);
  // From a raw step of 1 upward the decimal steps are used even when the labels are written as
  // fractions.
  if (plan.fractions && rawStep < 1) {
    if (auto f = fractionAxisSteps(ms, denominator)) {
      st = *f;
    } else {
      // No fraction ladder for this denominator: decimal steps, fraction texts.
      warnUnknownNonDecimal(view, ppv[ppv::NonDecimal]);
    }
  }
  const float labelStep = static_cast<float>(stepValue(st.S, st.E) * divisor);
  const float minorStep = static_cast<float>(stepValue(st.T, st.F) * divisor);
  if (!(labelStep > 0) || !(minorStep > 0) || !std::isfinite(labelStep) || !std::isfinite(minorStep)) return;
  plan.top = pane.top;
  // The height is signed, so adding it gives the lower edge on a scale that grows upward too.
  plan.bottom = pane.top + pane.height;
  plan.labels = valueLadder(pane.top, plan.bottom, labelStep);
  plan.minors = valueLadder(pane.top, plan.bottom, minorStep);
  // A note stands two units of the pane window's height over its foot.
  const double heightUnits = ink.paneHeightUnits(pane.heightPixels, pane.heightTwips);
  plan.noteFoot = static_cast<double>(pane.top) + pane.height;
  // A screen pane window without height has no unit to lift a note by; the
  // page prints such a pane's note with no lift at all.
  plan.noteLift = heightUnits != 0 ? 2 * (pane.height / heightUnits)
                  : ink.paper      ? 0.0
                                   : std::numeric_limits<double>::quiet_NaN();

  s.setDrawWidth(1);
  s.setDrawMode(drawmode::CopyPen);
  s.setFontTransparent(true);
  pass.yieldOnce();
  // A yield can end in an abort, so the flag is tested after it and before more is drawn.
  if (pass.aborted()) return;

  const double u = ink.unitX(s);
  const double first = CDbl(ppv[ppv::FirstVisibleBar]), last = CDbl(ppv[ppv::LastVisibleBar]);
  const double margin = CDbl(ppv[ppv::RightMargin]);
  // The left axis stands half a bar plus the inset before the first bar, the right one half a bar
  // plus the margin after the last.
  const double xL = first - 0.5 - ink.axisInset * u, xR = last + 0.5 + margin;

  // The grid goes first, so that ticks and labels are drawn over it.
  if (grid) {
    ink.applyGridInk(s, colourItem(ppv, ppv::ColorHorizontalGrid));
    s.setDrawWidth(1);
    s.setDrawMode(drawmode::CopyPen);
    s.setDrawStyle(drawstyle::Dot);
    for (int j = 0; j < plan.labels.count; ++j) {
      const float y = plan.labels.at(j);
      s.Line(xL, y, xR, y);
      if (!pass.testCounter()) return;
    }
    // The axis lines and ticks that follow must not inherit the dotted style.
    s.setDrawStyle(drawstyle::Solid);
  }
  pass.yieldOnce();
  if (pass.aborted()) return;

  if (left) {
    const ScaleSide side = makeSide(ink, true, xL, u, s, &view.LeftMultiplierLabel);
    if (!drawScale(pass, s, plan, side, u)) return;
  }
  pass.yieldOnce();
  if (pass.aborted()) return;

  if (right) {
    const ScaleSide side = makeSide(ink, false, xR, u, s, &view.RightMultiplierLabel);
    if (!drawScale(pass, s, plan, side, u)) return;
  }

  // A completed run leaves the left scale's font on the surface, even if only the right scale was
  // drawn.
  leftFont();
  s.setDrawStyle(drawstyle::Solid);
  pass.yieldOnce();
}

}  // namespace

PaneScale PaneScale::of(const Surface& pane) {
  // Takes the pane's own scale and window size, for a surface that is itself the pane.
  return {true, pane.ScaleTop(), pane.ScaleHeight(), static_cast<double>(pane.HeightPixels()), pane.HeightTwips()};
}

void DrawYAxis(PaintPass& pass, Surface& target, const PaneScale& pane, int32_t fractionsAllowed, int32_t divisor) {
  paintGuarded(pass, axisTrace(pass.ink()), [&] { drawYAxisBody(pass, target, pane, fractionsAllowed, divisor); });
}

void DrawYAxis(PaintPass& pass, Surface& pane, int32_t fractionsAllowed, int32_t divisor) {
  DrawYAxis(pass, pane, PaneScale::of(pane), fractionsAllowed, divisor);
}

void DrawYAxis(ChartView& view, Surface& pane, int32_t fractionsAllowed, int32_t divisor) {
  if (!view.doc) return;
  PaintPass pass(view);
  try {
    // This overload owns its pass and has no enclosing frame to unwind, so an invalidated paint
    // simply ends here.
    DrawYAxis(pass, pane, fractionsAllowed, divisor);
  } catch (const PaintInvalidated&) {
  }
}

void DrawMultiplier(PaintPass& pass, Surface& s) {
  const InkPolicy& ink = pass.ink();
  paintGuarded(pass, noteTrace(ink), [&] {
    const PPV& ppv = pass.doc().ppv;
    ChartView& view = pass.view();
    s.setDrawWidth(1);
    auto draw = [&](const MultiplierLabel& rec, int colourItemNo, int fontItem) {
      // A side whose labels needed no multiplier, or that was not drawn, has Show at 0.
      if (rec.Show == 0) return;
      const Colour colour = ink.lineInk(colourItem(ppv, colourItemNo));
      s.setForeColor(colour);
      setFontNameIgnoringFailure(s, CStr(ppv[fontItem]));
      // The box was measured at this size, so the text needs it again to fit.
      s.setFontSize(rec.LabelFontSize);
      // The fill covers ticks and labels under the note; the text follows, and the outline comes
      // last so that neither covers it.
      s.Line(rec.BoxX1, rec.BoxY1, rec.BoxX2, rec.BoxY2, ink.fill(s.BackColor()), LineKind::FilledBox);
      s.setCurrentX(rec.TextX);
      s.setCurrentY(rec.TextY);
      s.Print(rec.Text);
      s.Line(rec.BoxX1, rec.BoxY1, rec.BoxX2, rec.BoxY2, colour, LineKind::Box);
    };
    draw(view.LeftMultiplierLabel, ppv::LeftScaleForeColor, ppv::LeftScaleFontName);
    draw(view.RightMultiplierLabel, ppv::RightScaleForeColor, ppv::RightScaleFontName);
  });
}

void DrawMultiplier(ChartView& view, Surface& pane) {
  if (!view.doc) return;
  // The pass is new, but the records come from the view, so notes placed during an earlier pass
  // are still found.
  PaintPass pass(view);
  DrawMultiplier(pass, pane);
}

}  // namespace hv
