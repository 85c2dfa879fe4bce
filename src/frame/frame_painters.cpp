/*
 * Paints the borders, title bars, toolbar button edges and radar of a chart window, and turns a
 * drag on the radar into a range of bars. The painters read the boxes stored in the view, so the
 * layout must be stored before they run. The radar's bars go into its lasting image, while the
 * box, band and cross hairs lie on a screen layer that Refresh drops and restoreRadar rebuilds.
 * The Drag fields and RadarBoxSuppressed carry the state of a drag from press through moves to
 * release.
 */
#include "frame/frame_painters.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "base/nondecimal.h"
#include "base/variant.h"
#include "chart/chart_document.h"
#include "chart/inner_window_layout.h"
#include "chart/bar_description.h"
#include "chart/ppv.h"
#include "frame/cross_hairs.h"
#include "frame/frame_layout.h"
#include "platform/error_reporting.h"
#include "platform/surface.h"

namespace hv {

namespace sc = syscolour;

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast matters: tolower is undefined for a negative char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Strips blanks but no tabs or line ends; a text of blanks gives an empty one.
std::string trim(std::string s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

// A value that cannot be converted counts as 0, so callers need no error handling of their own.
double item(const PPV& ppv, int i) {
  try {
    return CDbl(ppv[i]);
  } catch (...) {
    return 0.0;
  }
}

// Kind 1 has an empty title, which makes drawTitleBar show the chart's symbol instead.
const char* IWTitle(int kind) {
  static const char* const titles[] = {"", "", "Volume", "AO", "AC", "Gator Oscillator", "RSI"};
  return kind >= 0 && kind <= 6 ? titles[kind] : "";
}

void line(Surface& s, double x1, double y1, double x2, double y2, Colour c) { s.Line(x1, y1, x2, y2, c); }

// The sunken border of one pane in the split arrangements.
void paneBorder(Surface& bg, const FrameBox& b, int t, bool bottom) {
  // t is the height of the title bar, so that the border encloses bar and pane together: with a
  // top of 100 and t of 17 the outer line lies at 81.
  const double L = b.left, T = b.top, W = b.width, H = b.height;
  line(bg, L - 2, T - t - 2, L - 2, T + H + 2, sc::ButtonShadow);
  line(bg, L - 1, T - t - 1, L - 1, T + H, sc::DarkShadow3D);
  line(bg, L - 2, T - t - 2, L + W + 2, T - t - 2, sc::ButtonShadow);
  line(bg, L - 1, T - t - 1, L + W + 1, T - t - 1, sc::DarkShadow3D);
  line(bg, L + W + 1, T - t - 2, L + W + 1, T + H + 2, sc::Highlight3D);
  line(bg, L + W, T - t - 1, L + W, T + H + 1, sc::Light3D);
  // Left out where the date strip joins on below, since the border then continues around the
  // strip.
  if (bottom) line(bg, L - 2, T + H + 1, L + W + 2, T + H + 1, sc::Highlight3D);
}

void drawTitleBar(ChartView& view, int k, int shownPanes) {
  Surface* bar = view.TitleBar[static_cast<size_t>(k)];
  if (!bar) return;
  const int W = bar->WidthPixels();
  bar->Cls();
  line(*bar, 0, 0, W, 0, sc::Light3D);
  line(*bar, 0, 1, 0, 15, sc::Light3D);
  line(*bar, W - 1, 1, W - 1, 15, sc::Light3D);
  line(*bar, 0, 14, W - 1, 14, sc::Light3D);
  line(*bar, 0, 15, W - 1, 15, sc::ButtonShadow);
  line(*bar, 0, 16, W - 1, 16, sc::DarkShadow3D);
  drawTitleBarIcon(*bar, 3, 3);
  // With other panes shown the bar offers Max and Min, 14 pixels apart: on a bar 300 wide they
  // start at 285 and 271. A lone pane gets Expand.
  if (shownPanes > 1) {
    drawW95Btn("Max", *bar, W - 3 - 12, 2);
    drawW95Btn("Min", *bar, W - 3 - 24 - 2, 2);
  } else {
    drawW95Btn("Expand", *bar, W - 3 - 12, 2);
  }
  std::string caption = IWTitle(k);
  if (caption.empty()) caption = trim(CStr(view.doc->ppv[ppv::Symbol]));
  PrintTitleEllipsis(*bar, caption);
}

}  // namespace

void drawW95Btn(std::string_view kind, Surface& s, int x, int y) {
  try {
    constexpr Colour grey = 0x808080, lightGrey = 0xC0C0C0, black = 0;
    // The face comes first, then the edges and last the symbol, as later lines cover earlier ones.
    // A kind not known below leaves a blank button, and upper or lower case makes no difference.
    s.Line(x + 1, y + 1, x + 10, y + 10, sc::ButtonFace, LineKind::FilledBox);
    s.Line(x + 11, y, x, y, sc::Highlight3D);
    s.Line(x, y, x, y + 10, sc::Highlight3D);
    s.Line(x, y + 10, x + 12, y + 10, sc::DarkShadow3D);
    s.Line(x + 1, y + 9, x + 11, y + 9, grey);
    s.Line(x + 12, y + 9, x + 12, y - 1, sc::DarkShadow3D);
    s.Line(x + 11, y + 9, x + 11, y, grey);
    const std::string k = lower(kind);
    if (k == "expand") {
      // Two overlapping windows: each grey box inside a black one leaves an outline, and the
      // second pair covers a corner of the first.
      s.Line(x + 5, y + 2, x + 9, y + 6, black, LineKind::FilledBox);
      s.Line(x + 6, y + 3, x + 8, y + 5, lightGrey, LineKind::FilledBox);
      s.Line(x + 3, y + 4, x + 7, y + 8, black, LineKind::FilledBox);
      s.Line(x + 4, y + 5, x + 6, y + 7, lightGrey, LineKind::FilledBox);
    } else if (k == "max") {
      s.Line(x + 3, y + 2, x + 9, y + 7, black, LineKind::Box);
      // Doubles the top edge, like the title bar of a small window.
      s.Line(x + 4, y + 3, x + 9, y + 3, black);
    } else if (k == "min") {
      s.Line(x + 3, y + 7, x + 9, y + 7, black);
      s.Line(x + 3, y + 6, x + 9, y + 6, black);
    }
  } catch (...) {
    ReportUnexpectedError("Chart: drawW95Btn", currentErrorNumber());
  }
}

void drawTitleBarIcon(Surface& s, int x, int y) {
  s.Line(x + 1, y + 1, x + 12, y + 1, Colour{0xC0C0C0});
  s.Line(x, y, x + 12, y, Colour{0});
  // LineTo goes on from where the last line ended, so these three calls must directly follow the
  // top edge.
  s.LineTo(x + 12, y + 9, Colour{0});
  s.LineTo(x, y + 9, Colour{0});
  s.LineTo(x, y, Colour{0});
  s.Line(x + 1, y + 2, x + 11, y + 2, Colour{0});
  s.Line(x + 1, y + 3, x + 11, y + 8, Colour{0xFFFFFF}, LineKind::FilledBox);
}

void PrintTitleEllipsis(Surface& s, std::string caption) {
  s.setForeColor(sc::CaptionText);
  bool shortened = false;
  // The dots are counted in from the start, so a caption that fits only without them is cut too.
  // At a scale width of 200 the limit is 141.6, and one character is kept however narrow the bar
  // is.
  while (caption.size() > 1 && s.TextWidth(caption + "...") > s.ScaleWidth() - 32 - 26.4) {
    caption.pop_back();
    shortened = true;
  }
  s.setCurrentX(21);
  s.setCurrentY(std::floor((s.ScaleHeight() - s.TextHeight(caption)) / 2));
  // Trimming removes a blank left at the cut, so the dots follow the last word directly.
  s.Print(shortened ? trim(caption) + "..." : caption, false);
}

// Draws the joined outline of the last pane and the date strip below it. On a side with a scale
// the strip is 52 pixels narrower than the pane, so the border steps inwards there; on a side
// without one a single vertical line can serve both.
void DrawBottom3DwithDates(ChartView& view, int kind) {
  try {
    Surface* bgp = view.Background;
    if (!bgp || kind < 1 || kind > 6) return;
    Surface& bg = *bgp;
    const FrameBox& S = view.IWBox[0];
    const FrameBox& P = view.IWBox[static_cast<size_t>(kind)];
    const double SL = S.left, ST = S.top, SR = S.left + S.width, SB = S.top + S.height;
    const double PL = P.left, PT = P.top, PR = P.left + P.width, PB = P.top + P.height;
    const bool leftScale = frameSwitchOn(view.doc->ppv, ppv::LeftScaleShow);
    const bool rightScale = frameSwitchOn(view.doc->ppv, ppv::RightScaleShow);
    const bool shown = P.visible;
    line(bg, SL - 2, SB + 1, SR + 2, SB + 1, sc::Highlight3D);
    // With a left scale the pane and the strip get separate left edges, linked by a highlight
    // under the part of the pane that overhangs.
    if (leftScale && shown) {
      line(bg, PL - 2, PT - 2, PL - 2, PB + 2, sc::ButtonShadow);
      line(bg, PL - 1, PT - 1, PL - 1, PB, sc::DarkShadow3D);
      line(bg, PL - 2, PB + 1, SL - 2, PB + 1, sc::Highlight3D);
      line(bg, SL - 2, ST + 2, SL - 2, SB + 1, sc::ButtonShadow);
      line(bg, SL - 1, ST, SL - 1, SB, sc::DarkShadow3D);
    } else if (leftScale) {
      line(bg, SL - 2, ST + 2, SL - 2, SB + 1, sc::ButtonShadow);
      line(bg, SL - 1, ST, SL - 1, SB, sc::DarkShadow3D);
    } else if (shown) {
      // Here pane and strip share their left edge, so one line runs from the pane's top to the
      // strip's bottom.
      line(bg, PL - 2, PT - 2, PL - 2, SB + 1, sc::ButtonShadow);
      line(bg, PL - 1, PT - 1, PL - 1, SB, sc::DarkShadow3D);
    } else {
      // The pane is hidden, so the strip gets a left edge of its own.
      line(bg, SL - 2, ST, SL - 2, SB + 1, sc::ButtonShadow);
      line(bg, SL - 1, ST, SL - 1, SB, sc::DarkShadow3D);
    }
    if (rightScale && shown) {
      line(bg, PR + 1, PT - 2, PR + 1, PB + 2, sc::Highlight3D);
      line(bg, SR + 1, PB + 1, PR + 2, PB + 1, sc::Highlight3D);
      line(bg, SR + 1, ST + 1, SR + 1, SB + 2, sc::Highlight3D);
    } else if (rightScale) {
      line(bg, SR, ST, SR, SB + 1, sc::ButtonFace);
      line(bg, SR + 1, ST + 1, SR + 1, SB + 2, sc::Highlight3D);
    } else {
      // The face colour covers the light inner line drawn earlier by the callers' borders.
      line(bg, PR, PT - 2, PR, SB + 1, sc::ButtonFace);
      line(bg, PR + 1, PT - 2, PR + 1, SB + 2, sc::Highlight3D);
    }
  } catch (...) {
    ReportUnexpectedError("Chart: DrawBottom3DwithDates", currentErrorNumber());
  }
}

// Paints the background's borders and then the title bars. It also writes to the view: pane widths
// when there is no strip, and title bars' visibility when they are switched off.
void DrawChart3DBoarders(ChartView& view) {
  try {
    if (view.Minimised || !view.doc || !view.Background) return;
    Surface& bg = *view.Background;
    const InnerWindowLayout& layout = view.doc->layout;
    const PPV& ppv = view.doc->ppv;
    const int n = std::min<int>(kIWCount, static_cast<int>(layout.IWDisplayOrder.size()) - 1);
    if (n < 1) return;
    auto kindAt = [&](int p) {
      const int k = layout.IWDisplayOrder[static_cast<size_t>(p)];
      // A bad entry falls back to kind 1, which keeps the index inside the boxes and away from the
      // strip at 0.
      return k >= 1 && k <= kIWCount ? k : 1;
    };
    const bool splitters = frameSwitchOn(ppv, ppv::ShowSplitters);
    // The same test as in arrangeFrame. The two must stay in step, or a border would surround a
    // strip that has no place in the layout.
    const bool strip = frameSwitchOn(ppv, ppv::ShowDate) && bg.HeightTwips() > 2500;
    if (splitters) {
      for (int p = 1; p <= n; ++p) {
        const int k = kindAt(p);
        FrameBox& pane = view.IWBox[static_cast<size_t>(k)];
        if (!strip) pane.width = bg.WidthPixels() - 8 - 7;
        const int t = view.TitleBox[static_cast<size_t>(k)].visible ? 17 : 0;
        if (!pane.visible) continue;
        paneBorder(bg, pane, t, !strip || p < n);
      }
      if (strip) {
        const FrameBox& q = view.IWBox[static_cast<size_t>(kindAt(n))];
        // A pane of height 1 is treated as having none.
        const double L = q.left, T = q.top, W = q.width, h = q.height == 1 ? 0 : q.height;
        line(bg, L - 2, T - 2, L - 2, T + h + 2, sc::ButtonShadow);
        line(bg, L - 1, T - 1, L - 1, T + h, sc::DarkShadow3D);
        line(bg, L + W + 1, T - 2, L + W + 1, T + h + 2, sc::Highlight3D);
        DrawBottom3DwithDates(view, kindAt(n));
      }
      const FrameBox& p1 = view.IWBox[static_cast<size_t>(kindAt(1))];
      const FrameBox& pn = view.IWBox[static_cast<size_t>(kindAt(n))];
      // Bridges the gaps between the panes, giving one unbroken left line from the first pane to
      // the last.
      line(bg, p1.left - 2, p1.top, p1.left - 2, pn.top + pn.height, sc::ButtonShadow);
    } else {
      // Without splitters the panes touch, so one border encloses the whole stack.
      const FrameBox& p1 = view.IWBox[static_cast<size_t>(kindAt(1))];
      const FrameBox& pn = view.IWBox[static_cast<size_t>(kindAt(n))];
      const double L = p1.left, T = p1.top, W = p1.width, B = pn.top + pn.height;
      line(bg, L - 2, T - 2, L - 2, B + 2, sc::ButtonShadow);
      line(bg, L - 1, T - 1, L - 1, B, sc::DarkShadow3D);
      line(bg, L + W + 1, T - 2, L + W + 1, B + 2, sc::Highlight3D);
      line(bg, L + W, T - 1, L + W, B + 2, sc::Light3D);
      line(bg, L - 2, T - 2, L + W + 1, T - 2, sc::ButtonShadow);
      line(bg, L - 1, T - 1, L + W, T - 1, sc::DarkShadow3D);
      if (strip) {
        DrawBottom3DwithDates(view, kindAt(n));
      } else {
        line(bg, L - 2, B + 1, L + W + 2, B + 1, sc::Highlight3D);
      }
    }
    const bool bars = splitters && frameSwitchOn(ppv, ppv::ShowTitleBars);
    const int shown = countVisibleIW(layout);
    for (int p = 1; p <= n; ++p) {
      const int k = kindAt(p);
      FrameBox& box = view.TitleBox[static_cast<size_t>(k)];
      // Clears the stored flag as well, so later readers of the box see the bar as hidden.
      if (!bars) box.visible = false;
      if (!box.visible) continue;
      drawTitleBar(view, k, shown);
    }
  } catch (...) {
    ReportUnexpectedError("Chart: DrawChart3DBoarders", currentErrorNumber());
  }
}

void drawRadarFrame(ChartView& view) {
  try {
    if (!view.Background || !view.doc) return;
    Surface& bg = *view.Background;
    // These limits match those under which arrangeFrame makes the radar visible; below them its
    // box is empty.
    if (!frameSwitchOn(view.doc->ppv, ppv::ShowRadar) || bg.HeightTwips() <= 1000 || bg.WidthTwips() <= 3350) return;
    const FrameBox& r = view.RadarBox;
    const double L = r.left, T = r.top, W = r.width, H = r.height;
    line(bg, L - 2, T - 2, L - 2, T + H + 2, sc::ButtonShadow);
    line(bg, L - 1, T - 1, L - 1, T + H, sc::DarkShadow3D);
    line(bg, L + W + 1, T - 2, L + W + 1, T + H + 2, sc::Highlight3D);
    line(bg, L + W, T - 1, L + W, T + H + 2, sc::Light3D);
    line(bg, L - 2, T - 2, L + W + 1, T - 2, sc::ButtonShadow);
    line(bg, L - 1, T - 1, L + W, T - 1, sc::DarkShadow3D);
    line(bg, L - 2, T + H + 1, L + W + 2, T + H + 1, sc::Highlight3D);
  } catch (...) {
  }
}

// --- Bottom toolbars ----------------------------------------------------------

namespace {

// The four edges of a button in its own scale (twips; 15 twips are one
// pixel): left and top in the first colour, bottom and right in the second.
void buttonEdges(Surface& b, Colour lit, Colour shade) {
  // The far edges lie 15 twips inside the scale, so a button 300 wide has its right line at 285.
  // Passing the face colour twice wipes the edges out.
  const double SL = b.ScaleLeft(), ST = b.ScaleTop(), SW = b.ScaleWidth(), SH = b.ScaleHeight();
  b.Line(SL, ST, SL, SH, lit);
  b.Line(SL, ST, SW - 15, ST, lit);
  b.Line(SL - 15, SH - 15, SW, SH - 15, shade);
  b.Line(SW - 15, SH, SW - 15, ST - 15, shade);
}

}  // namespace

void DrawButtonBorder(ChartView& view, int kind, int index) {
  if (kind != 1 && kind != 2) return;
  const auto& buttons = kind == 1 ? view.BTBar : view.BTArrow;
  // BTBar is used from 0 but BTArrow from 1, so index 0 is refused for the arrows.
  const int lowest = kind == 1 ? 0 : 1;
  if (index < lowest || index >= static_cast<int>(buttons.size())) return;
  Surface* b = buttons[static_cast<size_t>(index)];
  if (!b) return;
  buttonEdges(*b, sc::Highlight3D, sc::ButtonShadow);
  (kind == 1 ? view.HoverBTBar : view.HoverBTArrow) = index;
}

void ClearButtonBorder(ChartView& view) {
  // The value -2 means that no button of this group is raised. Otherwise the whole group is wiped,
  // whichever index was recorded, and calls with nothing raised paint nothing.
  if (view.HoverBTBar != -2) {
    for (Surface* b : view.BTBar)
      if (b) buttonEdges(*b, sc::ButtonFace, sc::ButtonFace);
    view.HoverBTBar = -2;
  }
  if (view.HoverBTArrow != -2) {
    for (size_t i = 1; i < view.BTArrow.size(); ++i)
      if (Surface* b = view.BTArrow[i]) buttonEdges(*b, sc::ButtonFace, sc::ButtonFace);
    view.HoverBTArrow = -2;
  }
}

// --- Radar ----------------------------------------------------------------------

std::string visibleBarCountText(const ChartView& view) {
  // Both ends count: bars 11 to 60 of 200 give " 50/200 ".
  const long first = std::lround(item(view.doc->ppv, ppv::FirstVisibleBar));
  const long last = std::lround(item(view.doc->ppv, ppv::LastVisibleBar));
  return " " + std::to_string(last - first + 1) + "/" + std::to_string(view.doc->NumBars()) + " ";
}

void ShowVisibleBarCount(ChartView& view) {
  try {
    if (!view.doc) return;
    view.VisibleBarCount = visibleBarCountText(view);
    if (view.setStatusPanelText) view.setStatusPanelText(2, view.VisibleBarCount);
  } catch (...) {
  }
}

namespace {

// The band as the last move drew it (XOR, screen layer): drawing it again
// erases it, and a refresh that dropped the layer needs it drawn again.
void drawBand(ChartView& view, Surface& r) {
  r.setAutoRedraw(false);
  r.setDrawMode(drawmode::XorPen);
  r.Line(view.DragStartX, view.DragStartY, view.DragEndX, view.DragEndY, Colour{0xFFFFFF}, LineKind::Box);
}

// A press sets both ends equal and a release sets both to 0, so a difference means that a band has
// been drawn.
bool bandOnScreen(const ChartView& view) { return view.DragStartX != view.DragEndX; }

// After the radar's screen layer was dropped in the middle of a drag: the
// band comes back, so that the next move erases what is really there.
void keepBand(ChartView& view, Surface& r) {
  if (!bandOnScreen(view)) return;
  drawBand(view, r);
}

}  // namespace

// Redraws the radar's bars into its lasting image, scaled by RadarLow and RadarHigh, which must be
// set beforehand. The drawing can be given up midway; the box is then not requested, but the
// screen layer, pen mode and band are put back.
void DrawRadar(ChartView& view) {
  Surface* rp = view.Radar;
  if (!rp || !view.doc) return;
  Surface& r = *rp;
  try {
    const ChartDocument& doc = *view.doc;
    const PriceSeries& s = doc.series;
    r.setAutoRedraw(true);
    // A band drag leaves the XOR pen set until the release; a redraw in the
    // middle of it (a resize) still draws the bars in their colours.
    const int mode = r.DrawMode();
    r.setDrawMode(drawmode::CopyPen);
    r.setBackColor(static_cast<Colour>(ppvColour(doc.ppv[ppv::GeneralBackColor])));
    r.Cls();
    const int n = doc.NumBars();
    const double range = view.RadarHigh - view.RadarLow;
    // Bar i is centred on x = i, so starting at 0.5 leaves room for half a bar before the first.
    r.setScaleLeft(0.5);
    r.setScaleWidth(n + 0.15);
    // Leaves 6 percent free above and below. For prices from 100 to 200 the top is 206 and the
    // height -112, so the bottom is 94; the negative height makes prices rise upwards.
    r.setScaleTop(view.RadarHigh + 0.06 * range);
    r.setScaleHeight(-1.12 * range);
    const int columns = r.WidthPixels();
    const double barsPerColumn = columns > 0 ? (n + 0.15) / columns : 0.0;
    auto colour = [&](int i) -> Colour {
      // Bars beyond the stored colours are drawn black.
      return i <= doc.barColours.numBars() ? static_cast<Colour>(doc.barColours[i]) : Colour{0};
    };
    auto yielded = [&]() {
      // Up to a count of 25 drawing simply goes on. Past it the count restarts and the callback
      // runs before AbortRedraw is read, so a stop requested during the callback is noticed at
      // once.
      if (view.DoEventsCounter <= 25) return true;
      view.DoEventsCounter = 0;
      if (view.yieldAndCheck && !view.yieldAndCheck()) return false;
      return view.AbortRedraw == 0;
    };
    if (barsPerColumn <= 2.0) {
      for (int i = 1; i <= n; ++i) {
        const Colour c = colour(i);
        // Open tick to the left, close tick to the right, then the line from high to low.
        r.Line(i - 0.35, s.open[static_cast<size_t>(i)], i, s.open[static_cast<size_t>(i)], c);
        r.Line(i + 0.35, s.close[static_cast<size_t>(i)], i, s.close[static_cast<size_t>(i)], c);
        r.Line(i, s.high[static_cast<size_t>(i)], i, s.low[static_cast<size_t>(i)], c);
        if (!yielded()) {
          r.setAutoRedraw(false);
          r.setDrawMode(mode);
          keepBand(view, r);
          return;
        }
      }
    } else {
      // Many bars to a pixel column: each column is drawn once, as the
      // high-low line of all its bars, in the colour of the last of them
      // (the bar drawn last would cover the others).
      int i = 1;
      for (int col = 0; col < columns && i <= n; ++col) {
        // With 1000 bars on 400 columns a column holds about 2.5 bars. The first ends at 3.0004
        // and takes bars 1 to 3, the second ends at 5.5008 and takes bars 4 and 5. The last column
        // ends beyond bar n, so no bar is left over.
        const double right = 0.5 + (col + 1) * barsPerColumn;
        int32_t hi = s.high[static_cast<size_t>(i)], lo = s.low[static_cast<size_t>(i)];
        int last = i;
        // The column's bars are those before `right`: i < right is i < end.
        const int end = static_cast<int>(std::min<double>(n + 1, std::ceil(right)));
        if (i < end) {
          const int32_t* high = s.high.data();
          const int32_t* low = s.low.data();
          for (int k = i; k < end; ++k) {
            hi = std::max(hi, high[k]);
            lo = std::min(lo, low[k]);
          }
          last = end - 1;
          i = end;
        }
        const double x = 0.5 + (col + 0.5) * barsPerColumn;
        r.Line(x, hi, x, lo, colour(last));
        if (!yielded()) {
          r.setAutoRedraw(false);
          r.setDrawMode(mode);
          keepBand(view, r);
          return;
        }
      }
    }
    ShowVisibleBarCount(view);
    r.setAutoRedraw(false);
    r.setDrawMode(mode);
    keepBand(view, r);
    // Marks the box as still to be drawn, since this function paints bars and band but no box.
    view.RadarBoxPending = -1;
  } catch (...) {
    // Whatever stopped the drawing, the box, band and cross hairs drawn
    // later stay on the screen layer.
    r.setAutoRedraw(false);
    ReportUnexpectedError("Chart: DrawRadar", currentErrorNumber());
  }
}

void drawRadarBox(ChartView& view) {
  Surface* rp = view.Radar;
  if (!rp || !view.doc) return;
  try {
    // Set from press to release, so that redraws during a drag do not paint over the band.
    if (view.RadarBoxSuppressed) return;
    const ChartDocument& doc = *view.doc;
    const double first = item(doc.ppv, ppv::FirstVisibleBar);
    const double last = item(doc.ppv, ppv::LastVisibleBar);
    // Every bar visible: no box, but the count still follows the range (a
    // zoom reset draws no radar bars that would update it).
    if (first == 1 && last == doc.NumBars()) {
      ShowVisibleBarCount(view);
      return;
    }
    Surface& r = *rp;
    r.setAutoRedraw(false);
    const double top = doc.YScaleMax.size() > 1 ? doc.YScaleMax[1] : 0;
    const double bottom = doc.YScaleMin.size() > 1 ? doc.YScaleMin[1] : 0;
    // MaskPen combines colours bit by bit with AND: white becomes light grey while black bars stay
    // black, so the bars remain readable under the box.
    r.setDrawMode(drawmode::MaskPen);
    // Half a bar is added on both sides: bars 10 to 20 are covered from 9.5 to 20.5.
    r.Line(first - 0.5, top, last + 0.5, bottom, Colour{0xC0C0C0}, LineKind::FilledBox);
    r.setDrawMode(drawmode::CopyPen);
    r.Line(first - 0.5, top, last + 0.5, bottom, Colour{0xFFFFFF}, LineKind::Box);
    ShowVisibleBarCount(view);
  } catch (...) {
    ReportUnexpectedError("Chart: drawRadarBox", currentErrorNumber());
  }
}

// The order matters: Refresh drops the screen layer, the box comes next, and the XOR band goes on
// top so that drawing it again uncovers the box.
void restoreRadar(ChartView& view) {
  if (!view.Radar) return;
  view.Radar->Refresh();
  drawRadarBox(view);
  keepBand(view, *view.Radar);
}

void radarMouseDown(ChartView& view, int button, float x, float y) {
  if (button != 1 || !view.Radar || !view.doc) return;
  view.Radar->Refresh();
  // Lifted for this one drawing, so the box is on screen beneath the band, then set for the rest
  // of the drag.
  view.RadarBoxSuppressed = false;
  drawRadarBox(view);
  view.RadarBoxSuppressed = true;
  const int n = view.doc->NumBars();
  x = std::clamp(x, 0.5f, n + 0.5f);
  view.Radar->setDrawMode(drawmode::XorPen);
  view.DragStartX = view.DragEndX = x;
  // True here means that no band has been drawn yet, so the first move has nothing to erase.
  view.DragActive = true;
  view.DragStartY = view.DragEndY = y;
}

namespace {

// The band follows the pointer while the left button alone is held.
void moveBand(ChartView& view, float x, float y) {
  Surface& r = *view.Radar;
  const int n = view.doc->NumBars();
  // A press before the centre of bar 1 or after that of bar n starts no band.
  if (view.DragStartX < 1 || view.DragEndX > n) return;
  // A radar without width or height has no pixel to measure a move by.
  if (r.WidthPixels() <= 0 || r.HeightPixels() <= 0) return;
  // The moving end snaps to a whole bar, while the start keeps the exact place of the press.
  const float b = std::clamp(static_cast<float>(std::nearbyint(x)), 1.0f, static_cast<float>(n));
  const double acrossPixel = r.ScaleWidth() / r.WidthPixels();
  // The scale height is negative, so the sign is turned to get a positive size.
  const double downPixel = -r.ScaleHeight() / r.HeightPixels();
  // The pointer must be more than 1.5 pixels from the start both across and down; otherwise the
  // last band stays as it is. At 2.5 bars per pixel that is more than 3.75 bars.
  if (!(std::fabs(view.DragStartX - b) > 1.5 * acrossPixel && std::fabs(view.DragStartY - y) > 1.5 * downPixel))
    return;
  r.setAutoRedraw(false);
  r.setDrawMode(drawmode::XorPen);
  // Erases the old band, so it must run before the end point changes. The corners are swapped, but
  // the rectangle is the same.
  if (!view.DragActive)
    r.Line(view.DragStartX, view.DragEndY, view.DragEndX, view.DragStartY, Colour{0xFFFFFF}, LineKind::Box);
  view.DragActive = false;
  view.DragEndX = b;
  view.DragEndY = y;
  r.Line(view.DragStartX, view.DragStartY, view.DragEndX, view.DragEndY, Colour{0xFFFFFF}, LineKind::Box);
}

std::string panelText(const ChartView& view, int panel) {
  return view.statusPanelText ? view.statusPanelText(panel) : std::string();
}

void setPanel(ChartView& view, int panel, const std::string& text) {
  // A panel that already shows the text is not written again.
  if (view.setStatusPanelText && panelText(view, panel) != text) view.setStatusPanelText(panel, text);
}

}  // namespace

// Returns x as limited to the bars, or unchanged when the pointer lies outside them, so the caller
// can go on with the same position.
float radarMouseMove(ChartView& view, int buttons, float x, float y, bool crossHairMode) {
  if (!view.Radar || !view.doc) return x;
  if (buttons == 1) moveBand(view, x, y);
  // The read-out of the bar and the price under the pointer.
  const int n = view.doc->NumBars();
  if (x < 0.5f || x > n + 0.5f) {
    setPanel(view, 3, "");
    setPanel(view, 4, "");
  } else {
    // A pointer at 0.7 counts as bar 1. The lower bound of 1 on the maximum keeps the clamp valid
    // for a chart without bars.
    x = std::clamp(x, 1.0f, static_cast<float>(std::max(n, 1)));
    setPanel(view, 3, BarInfoText(view.doc->series, view.doc->ppv, static_cast<int>(std::floor(x + 0.5))));
    setPanel(view, 4, FormatNonDecimalPrice(view.doc->ppv, Variant(y)));
  }
  // Needs all buttons up, so cross hairs and band are not drawn by the same move.
  if (buttons == 0 && crossHairMode) {
    // The radar's cross hairs reach the panes only over its bars.
    if (x >= 0.5f && x <= n + 0.5f) movePaneCrossHairs(view, x, y);
    drawRadarCrossHairs(view, x, y);
  }
  return x;
}

std::optional<std::pair<int, int>> radarMouseUp(ChartView& view, int button) {
  // Comes before the checks, so releasing any button lets the box be drawn again.
  view.RadarBoxSuppressed = false;
  if (button != 1 || !view.Radar || !view.doc) return std::nullopt;
  Surface& r = *view.Radar;
  std::optional<std::pair<int, int>> zoom;
  if (view.DragStartX != view.DragEndX) {
    r.setDrawMode(drawmode::XorPen);
    r.Line(view.DragStartX, view.DragEndY, view.DragEndX, view.DragStartY, Colour{0xFFFFFF}, LineKind::Box);
  }
  const float lo = std::min(view.DragStartX, view.DragEndX);
  const float hi = std::max(view.DragStartX, view.DragEndX);
  const int n = view.doc->NumBars();
  // The left end is rounded and the right end floored: a band from 10.3 to 25 gives bars 10 to 25.
  // A plain click at 10.6 gives 11 and 10, too close to zoom.
  int first = static_cast<int>(std::floor(lo + 0.5));
  if (first < 1) first = 1;
  int last = static_cast<int>(std::floor(hi));
  if (last > n) last = n;
  // Ends the XOR mode set by the press, before the box is drawn again.
  r.setDrawMode(drawmode::CopyPen);
  // A zoom needs at least four bars. The range is returned for the caller to apply; a smaller one
  // just brings the box back.
  if (first != 0 && last != 0 && std::abs(last - first) > 2) {
    zoom = std::make_pair(first, last);
  } else {
    drawRadarBox(view);
  }
  // Equal ends tell keepBand that there is no band left to restore.
  view.DragStartX = view.DragEndX = 0;
  return zoom;
}

}  // namespace hv
