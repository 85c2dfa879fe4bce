// What the screen and the printed page draw differently, in one place. The
// painters of src/paint and src/dateaxis read it from their paint pass
// (paint_pass.h), so the printed page runs the screen's own routines, not
// copies of them. The screen policy draws what the screen has always drawn;
// the paper policy holds every difference of the page:
//
//   difference                         screen                  paper
//   length unit (ticks, gaps, insets)  one pixel               one twip
//   value axis: axis line and grid     1 unit left of the      at the first bar's
//     start                            first bar's slot        slot edge
//   short tick, long tick, label gap   3, 7, 10 units          75, 150, 200 units
//   ticks drawn                        right scale from the    from their outer end
//                                      axis outward            to the axis
//   multiplier note font               at most 15 points       at most 30 points
//   note's lift over the pane's foot   2 of the pane's pixels  2 twips of the pane
//                                                              window's height
//   colours of the chart's settings    always                  only while printing
//                                                              in colour, else black
//   a white axis, grid or note colour  white                   black
//   fills of notes and ladder boxes    the pane's back colour  white
//   price marks: largest font, hit     14 points, 0.55         10 points, 0.6
//     glyphs (of the mark size)
//   signal ladder's length unit        one pixel               0.15 x width of "x"
//   greyed ladder entries              solid                   dotted leader and box
//   zero lines                         light grey, solid       black; volume dashed
//   gator zero line reaches            the margin, at most 5   the last visible bar
//   RSI 80 and 20 levels               item 89, solid          item 89 (black without
//                                                              colour), dashed
//   RSI line with item 56              bar pen width           twice the pen width
#pragma once

#include "platform/surface.h"

namespace hv {

struct InkPolicy {
  bool paper = false;
  // Colours of the chart's settings are used (the screen always; the page
  // while ColorPrinting is on).
  bool colour = true;
  // A white axis, grid or note colour draws black.
  bool whiteAsBlack = false;

  // Value axis lengths, in length units (unitX).
  double axisInset = 1, shortTick = 3, longTick = 7, labelGap = 10;
  bool ticksFromOuterEnd = false;
  double noteFontCap = 15;

  // Price pane marks.
  double markFontCap = 14;
  double hitGlyphFactor = 0.55;

  // Signal ladder: its length unit is one pixel (false) or 0.15 of the
  // width of "x" in the ladder's font (true); greyed entries dotted.
  bool ladderUnitFromText = false;
  bool dottedGreyedEntries = false;

  // Reference lines of the indicator panes.
  Colour zeroLineColour = 0xC0C0C0;
  int volumeZeroStyle = drawstyle::Solid;
  int rsiLevelStyle = drawstyle::Solid;
  bool gatorZeroToMargin = true;
  // The RSI line doubles its pen with item 56 (PPVDoubleGreen).
  bool rsiDoubled = false;

  static InkPolicy screen() { return {}; }
  static InkPolicy paperPolicy(bool colourPrinting);

  // One length unit across, in the surface's user scale: a pixel on the
  // screen, a twip (of the page's width as a whole number of twips) on paper.
  double unitX(const Surface& s) const;
  // One length unit of a pane window's height, given in pixels and twips.
  double paneHeightUnits(double heightPixels, double heightTwips) const {
    return paper ? heightTwips : heightPixels;
  }

  // The colour a setting draws in: itself, or black while the page prints
  // without colour.
  Colour settingInk(Colour setting) const { return colour ? setting : 0; }
  // The same for axis lines, scale texts and multiplier notes, which never
  // print white.
  Colour lineInk(Colour setting) const { return blackForWhite(settingInk(setting)); }
  // Sets the grid's colour on s: the setting while colours are used (else s
  // keeps its colour), then white turned black on paper.
  void applyGridInk(Surface& s, Colour setting) const;
  // The fill of a note or ladder box: white on paper.
  Colour fill(Colour screenBack) const { return paper ? 0xFFFFFF : screenBack; }
  // The colour of the RSI's level lines.
  Colour levelInk(Colour setting) const { return settingInk(setting); }

 private:
  Colour blackForWhite(Colour c) const { return whiteAsBlack && c == 0xFFFFFF ? 0 : c; }
};

}  // namespace hv
