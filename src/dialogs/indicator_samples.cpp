/*
 * Draws the indicator dialog's sample pictures from sine curves and random numbers instead of
 * market data. drawIndicatorSample is the way in: it clears the box in the chart's back colour and
 * passes it to the routine for the sample, inside guarded. The routines take colours by item
 * number from the input and measure the box when they start. Random numbers come from the caller's
 * function, so the order of the calls to it decides the picture. Pen widths and font sizes set
 * here stay on the box afterwards.
 */
#include "dialogs/indicator_samples.h"

#include <chrono>
#include <cmath>
#include <random>

#include "base/checked.h"
#include "base/runtime_error.h"
#include "paint/paint_pass.h"
#include "paint/price_pane.h"
#include "platform/error_reporting.h"

namespace hv {

namespace {

constexpr Colour kSilver = 0xC0C0C0;
constexpr const char* kSymbolFont = "WingDings";
constexpr const char* kMomGlyphs = "\xC3\xA2\xC3\xA1";  // codes 226 and 225

constexpr IndicatorSampleInfo kSamples[] = {
    {IndicatorSample::Signals, "PrintSampleSignals", "OVCallsPic"},
    {IndicatorSample::Alligator, "PrintSampleAlligator", "OVAlligPic"},
    {IndicatorSample::Fractals, "PrintSampleFractals", "OVFPic"},
    {IndicatorSample::BL, "PrintSampleBL", "OVBLPic"},
    {IndicatorSample::AO, "printSampleAO", "OVAOPic"},
    {IndicatorSample::AC, "printSampleAC", "OVACPic"},
    {IndicatorSample::EO, "PrintSampleEO", "OVEOPic"},
    {IndicatorSample::OHLC, "printSampleOHLC", "OVOHLCPic"},
    {IndicatorSample::Vol, "printSampleVol", "OVVolPic"},
    {IndicatorSample::PL, "printSamplePL", "OVPLPic"},
    {IndicatorSample::Hits, "printSampleHits", "OVHitsPic"},
};

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double whole(double v) { return roundHalfEven(v); }

// The box's scale size (pixels) and the last x of the loops.
struct Box {
  // Reads the scale once, so a Box must be made after any change to it. A width of 101.5 lets the
  // loops run to 102.
  explicit Box(Surface& s) : W(s.ScaleWidth()), H(s.ScaleHeight()), lastX(whole(W)) {}
  double W, H, lastX;
};

Colour itemColour(const Variant& v) { return static_cast<Colour>(CLng(v)); }

// A bar per odd x from base + sign * 0.2H * sin(x / period) to the middle
// line, coloured by whether the sine rises over two pixels: the gator's two
// halves, AO and AC.
void risingBars(Surface& s, const Box& b, double base, double sign, double period, Colour up, Colour down) {
  // Two pixels per step leave a gap between one-pixel bars.
  for (double x = 1; x <= b.lastX; x += 2) {
    // The slope is taken from the sine and not from y, so the sign does not affect the colour. An
    // unchanged sine counts as falling.
    const Colour c = std::sin((x - 2) / period) < std::sin(x / period) ? up : down;
    s.Line(x, base + sign * 0.2 * b.H * std::sin(x / period), x, b.H / 2, c);
  }
}

void alligator(Surface& s, const IndicatorSampleInput& in) {
  const Box b(s);
  s.Line(0, b.H / 2, b.W, b.H / 2, kSilver);
  // At a sine of 1 the free end is at 0.05H, at -1 at 0.45H, so the bars stay above the middle
  // line. The lower half reaches from 0.55H to 0.95H in the same way.
  risingBars(s, b, 0.25 * b.H, -1, 15, in.colour[68], in.colour[69]);  // the upper half
  risingBars(s, b, 0.75 * b.H, 1, 9, in.colour[70], in.colour[71]);    // the lower half
}

// Prints a symbol with its centre at (x, y).
void printCentred(Surface& s, const char* glyph, double x, double y, Colour c) {
  // The symbol is measured in the font now set, so the font's name and size must be chosen before
  // this call.
  s.setForeColor(c);
  s.setCurrentX(x - s.TextWidth(glyph) / 2);
  s.setCurrentY(y - s.TextHeight(glyph) / 2);
  s.Print(glyph);
}

void fractals(Surface& s, const IndicatorSampleInput& in) {
  const Box b(s);
  setFontNameIgnoringFailure(s, kSymbolFont);
  s.setFontSize(18);
  printCentred(s, kGlyphFractalUp, b.W / 2, b.H / 3, in.colour[73]);
  printCentred(s, kGlyphFractalDown, b.W / 2, 2 * b.H / 3, in.colour[74]);
}

void balanceLines(Surface& s, const IndicatorSampleInput& in) {
  const Box b(s);
  struct Curve {
    double base, period;
    Colour colour;
  };
  // Each curve swings 0.2H around its base: the first runs between 0.05H and 0.45H, the last
  // between 0.6H and H. A period of 20 makes a full wave about 126 units long.
  const Curve curves[] = {{0.25, 20, in.colour[125]}, {0.4, 20, in.colour[78]}, {0.55, 30, in.colour[79]},
                          {0.8, 50, in.colour[80]}};
  // Each piece starts where the one before it ended, so the curves have no gaps. Where they cross,
  // the later entry of the table lies on top.
  for (double x = 1; x <= b.lastX; ++x)
    for (const Curve& c : curves)
      s.Line(x - 1, c.base * b.H - 0.2 * b.H * std::sin((x - 1) / c.period), x,
             c.base * b.H - 0.2 * b.H * std::sin(x / c.period), c.colour);
}

void oscillator(Surface& s, double period, Colour up, Colour down) {
  const Box b(s);
  s.Line(0, b.H / 2, b.W, b.H / 2, kSilver);
  // With the base on the middle line the bars go to both sides of it, from 0.3H to 0.7H.
  risingBars(s, b, 0.5 * b.H, -1, period, up, down);
}

void rsi(Surface& s, const IndicatorSampleInput& in) {
  const Box b(s);
  s.Line(0, 0.8 * b.H, b.W, 0.8 * b.H, in.colour[89]);
  s.Line(0, 0.2 * b.H, b.W, 0.2 * b.H, in.colour[89]);
  const double L = Val(Variant(in.rsiLength));
  // Floating-point division would not stop at zero by itself, so the error is raised here. The two
  // level lines are already drawn by then.
  if (L == 0) raise(err::DivisionByZero);
  // The curve swings between 0.1H and 0.9H and so passes both level lines. The shift of 7 makes it
  // cross the middle at x = 7.
  for (double x = 1; x <= b.lastX; ++x)
    s.Line(x - 1, 0.5 * b.H - 0.4 * b.H * std::sin((x - 8) / L), x, 0.5 * b.H - 0.4 * b.H * std::sin((x - 7) / L),
           in.colour[90]);
}

void priceBars(Surface& s, const IndicatorSampleInput& in, const SampleRandom& rnd) {
  const Box b(s);
  double y = whole(b.H / 2);
  for (double x = 1; x <= b.lastX; x += 2) {
    // The random part lies within H/60 either way and the sine adds a slow drift. With H = 60 and
    // a random number of 0.75 the step before the sine is 0.5.
    const double d = whole(b.H * rnd() / 30 - b.H / 60 + std::sin(x / 20));
    Colour c = in.colour[92];
    if (d >= 1) c = in.colour[93];   // the price falls as y grows
    if (d <= -1) c = in.colour[91];
    // The second random number is drawn only when the flag is 1 and the step is 0, so switching
    // the flag also changes the bars that follow.
    if (in.squatFlag == 1 && d == 0 && rnd() < 0.5) c = in.colour[94];
    // With y growing downwards this is the lower end on the screen. Each end lies between H/40 and
    // H/8 from the new price, so a bar has a visible length even when both random numbers are 0.
    const double top = y + d + b.H * rnd() / 10 + b.H / 40;
    const double bottom = y + d - b.H * rnd() / 10 - b.H / 40;
    s.Line(x, top, x, bottom, c);
    y += d;
  }
}

void volume(Surface& s, const IndicatorSampleInput& in, const SampleRandom& rnd) {
  const Box b(s);
  const double bottom = s.ScaleTop() + b.H;
  // The free end falls between 0 and 0.7H, so a larger random number gives a shorter bar.
  for (double x = 1; x <= b.lastX; x += 2) s.Line(x, bottom, x, 0.7 * b.H * rnd(), in.colour[96]);
}

void profitLine(Surface& s, const IndicatorSampleInput& in, const SampleRandom& rnd) {
  const Box b(s);
  const Colour c = in.colour[110];
  s.setDrawWidth(2);
  double y = whole(0.9 * b.H);
  // Sets the point from which the first LineTo starts.
  s.PSet(1, y, c);
  for (double x = 2; x <= b.lastX; x += 2) {
    // The subtracted part outweighs the random part on average, so the line climbs from near the
    // bottom. With H = 105 the step goes from -3 to 0.
    const double d = whole(b.H * rnd() / 30 - b.H / 35);
    s.LineTo(x, y + d, c);
    y += d;
  }
}

// A hit marker: a point at (x, y), then the symbol with its left edge at x
// and its top at top(height of the symbol).
void marker(Surface& s, double x, double y, double top, const char* glyph, Colour c) {
  s.PSet(x, y, c);
  s.setForeColor(c);
  s.setCurrentX(x);
  s.setCurrentY(top);
  s.Print(glyph);
}

// The font and pen width are set first because marker() prints with them and the offsets depend on
// the symbol's height. Each random number has its own statement, which fixes the order they are
// drawn in.
void hits(Surface& s, const IndicatorSampleInput& in, const SampleRandom& rnd) {
  const Box b(s);
  setFontNameIgnoringFailure(s, "Wingdings");
  s.setFontSize(8);
  s.setDrawWidth(2);
  {
    const double x = whole(0.25 * b.W);
    const double top = whole(0.05 * b.H + 0.1 * b.H * rnd());
    const double m = whole(0.3 * b.H + 0.35 * b.H * rnd());
    const double bottom = whole(0.55 * b.H + 0.3 * b.H * rnd());
    s.Line(x, top, x, bottom, itemColour(in.barColours[0]));
    // Moves the symbol up by about two thirds of its height: at a height of 10 its top is 6 above
    // the point.
    marker(s, x, m, m - std::floor(0.65 * s.TextHeight(kGlyphLongEntry)), kGlyphLongEntry, in.colour[116]);
  }
  {
    const double x = whole(0.5 * b.W);
    const double top = whole(0.35 * b.H + 0.1 * b.H * rnd());
    const double m = whole(0.45 * b.H + 0.35 * b.H * rnd());
    const double bottom = whole(0.85 * b.H + 0.3 * b.H * rnd());
    s.Line(x, top, x, bottom, itemColour(in.barColours[2]));
    // This symbol hangs from its point, with its top at m.
    marker(s, x, m, m, kGlyphShortEntry, in.colour[118]);
  }
  {
    const double x = whole(0.75 * b.W);
    const double top = whole(0.3 * b.H + 0.1 * b.H * rnd());
    const double m1 = whole(0.4 * b.H + 0.1 * b.H * rnd());
    // The ranges of top, m1, m2 and bottom follow one another without overlapping, so both exits
    // lie on the bar and the first is above the second.
    const double m2 = whole(0.55 * b.H + 0.1 * b.H * rnd());
    const double bottom = whole(0.65 * b.H + 0.1 * b.H * rnd());
    s.Line(x, top, x, bottom, itemColour(in.barColours[1]));
    const double half = std::floor(0.5 * s.TextHeight(kGlyphExit));
    marker(s, x, m1, m1 - half, kGlyphExit, in.colour[117]);
    marker(s, x, m2, m2 - half, kGlyphExit, in.colour[119]);
  }
}

double fourPlaces(double v) { return roundHalfEven(v * 10000) / 10000; }

// One boxed label of the ladder: a box from (c, top) to (c + width, bottom)
// filled with the back colour and outlined in the fore colour, the label
// printed at (c, textTop).
void boxedLabel(Surface& s, const std::string& label, double c, double top, double bottom, double textTop) {
  const double right = c + s.TextWidth(label);
  // The order matters: the fill would cover the outline and the text if it came later.
  s.Line(c, top, right, bottom, s.BackColor(), LineKind::FilledBox);
  s.Line(c, top, right, bottom, s.ForeColor(), LineKind::Box);
  s.setCurrentX(c);
  s.setCurrentY(textTop);
  s.Print(label);
}

// Lays out four labels around a centre a little above the middle, each tied to the left edge by a
// bent line unless it has no price. The row offsets are in text heights: with H = 100 and a text
// height of 10 the centre is 44 and the labels sit at 32, 56, 44 and 68.
void signalLadder(Surface& s, const IndicatorSampleInput& in, const SampleRandom& rnd) {
  const Box b(s);
  s.setFontTransparent(true);
  s.setDrawWidth(1);
  constexpr double a = 5, bx = a + 6, c = bx + 2;
  struct Row {
    const char* name;
    double price;  // hundredths; negative for none
    Colour colour;
    double offset;  // in text heights from the centre
  };
  // The prices are drawn in the rows' order.
  const double bl = std::floor(900 + 100 * rnd());
  const double ao = std::floor(500 + 100 * rnd());
  const double f = std::floor(100 + 100 * rnd());
  const Row rows[] = {{"BL+", bl, in.colour[62], -1.2},
                      {"AO-", ao, in.colour[64], 1.2},
                      {"MOM", -1, in.colour[63], 0},
                      {"F-", f, in.colour[65], 2.4}};
  const double T = s.TextHeight("X");
  const double centre = 0.5 * b.H - 0.6 * T;
  for (const Row& r : rows) {
    const double y = fourPlaces(centre + r.offset * T);
    s.setForeColor(r.colour);
    if (r.price < 0) {
      // The row's own font is put back before the next row, whose label is measured and printed in
      // it and placed by T, taken before the change.
      const std::string own = s.FontName();
      s.setFontName(kSymbolFont);
      const double t = s.TextHeight("X");
      boxedLabel(s, std::string(" ") + kMomGlyphs + " ", c, y - t / 1.8, y + t / 1.8, y - t / 2);
      s.setFontName(own);
      continue;
    }
    // The line leaves the edge halfway between the label and the middle of the box: for y = 32 and
    // H = 100 at 41. It then slants to y between a and bx and runs level to the label.
    const double m = (y + b.H / 2) / 2;
    s.Line(0, m, a, m);
    s.Line(a, m, bx, y);
    s.Line(bx, y, c, y);
    // A price of 950 becomes " 9.5 BL+ "; the outer blanks keep the text off the frame.
    const std::string label = " " + CStr(Variant(r.price / 100)) + " " + r.name + " ";
    boxedLabel(s, label, c, y - T / 2, y + T / 2.1, y - T / 2);
  }
  s.setFontTransparent(true);
}

}  // namespace

SampleRandom clockSeededRandom() {
  // Shared by pointer so that copies of the returned function go on with one sequence instead of
  // each repeating it. The numbers run from 0 up to but not including 1.
  auto engine = std::make_shared<std::mt19937>(
      static_cast<std::mt19937::result_type>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

std::span<const IndicatorSampleInfo> indicatorSamples() { return kSamples; }

// A sample without a row in kSamples raises an error, so a new one needs a row there as well as a
// case in drawIndicatorSample.
const IndicatorSampleInfo& indicatorSampleInfo(IndicatorSample sample) {
  for (const IndicatorSampleInfo& s : kSamples)
    if (s.sample == sample) return s;
  raise(err::SubscriptOutOfRange);
}

bool drawIndicatorSample(IndicatorSample sample, Surface& box, const IndicatorSampleInput& in,
                         const SampleRandom& rnd) {
  // Must come before the lookup, which would raise an error because None has no row.
  if (sample == IndicatorSample::None) return true;
  const std::string trace = std::string("OVProperties: ") + indicatorSampleInfo(sample).procedure;
  return guarded(trace, [&] {
    // Set before Cls so that the box is cleared in the new colour.
    box.setBackColor(itemColour(in.back));
    box.Cls();
    switch (sample) {
      case IndicatorSample::Signals: signalLadder(box, in, rnd); break;
      case IndicatorSample::Alligator: alligator(box, in); break;
      case IndicatorSample::Fractals: fractals(box, in); break;
      case IndicatorSample::BL: balanceLines(box, in); break;
      // Both oscillators share one routine; the shorter period of 10 gives the second one narrower
      // waves.
      case IndicatorSample::AO: oscillator(box, 15, in.colour[85], in.colour[86]); break;
      case IndicatorSample::AC: oscillator(box, 10, in.colour[87], in.colour[88]); break;
      case IndicatorSample::EO: rsi(box, in); break;
      case IndicatorSample::OHLC: priceBars(box, in, rnd); break;
      case IndicatorSample::Vol: volume(box, in, rnd); break;
      case IndicatorSample::Hits: hits(box, in, rnd); break;
      case IndicatorSample::PL: profitLine(box, in, rnd); break;
      case IndicatorSample::None: break;
    }
  });
}

}  // namespace hv
