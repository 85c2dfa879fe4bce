// Draws the labels of one DateLabelStyle on a date strip: the boundary
// lines, the label texts and ticks, the top line and the row separators.
// One engine runs every style from a table of passes.
//
// The strip's coordinates: x in bars (bar b centred on x = b, the left edge
// at firstVisible - 0.5), y in pixels from the top edge. Every line and text
// is drawn with the strip's current pen, colour and font.
//
// Rows: a style with a tick row keeps 4 pixels at the top for ticks; label
// rows of DateRowHeight (RH) pixels follow. Styles 5 and 6 have three rows
// (hours, days, months), 7 to 10 two (days or weeks, months), 11 to 20 one
// (months, quarters, years, decades or centuries); 21 only ticks centuries.
//
// The printed page runs the same engine with its own lengths (DateBlockInput::
// tickRow, minorTick and printed).
//
// A label pass draws, at each boundary b of its list, a line through its
// row and the first candidate text (date_labels.h) whose width fits the
// room: from b + 2 pixels to 1 pixel before the next boundary of the list,
// or, for the last one, to the right edge of the right margin
// (lastVisible + 0.5 + rightMargin). A tie fits; a label that does not fit
// is left out and its line stays. A tick pass draws short lines hanging from
// the top edge.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "base/dates.h"
#include "dateaxis/period_boundaries.h"

namespace hv {

class Surface;

struct DateBlockInput {
  const PeriodBoundaryLists* lists = nullptr;
  std::span<const DateTime> dates;  // the bars' dates, elements 0..n
  int firstVisible = 1;
  int lastVisible = 1;
  double rightMargin = 0;
  float PixelWidth = 0;
  int32_t DateRowHeight = 0;
  int32_t height = 0;  // the strip's height in pixels as the style sized it
  // Style 5's minute ticks: the quarter-hour ticks are drawn when
  // minute15 >= TimeLabelWidth4, the five-minute ticks when
  // minute5 >= TimeLabelWidth3.
  float minute5 = 0, minute15 = 0, TimeLabelWidth3 = 0, TimeLabelWidth4 = 0;

  // The strip's pixel lengths: the tick row at the top (the row whose
  // short ticks the odd styles draw) and style 5's five-minute ticks. The
  // screen's are 4 and 3 pixels; the printed page's a tenth and 0.07 of its
  // row height.
  float tickRow = 4, minorTick = 3;
  // The printed page's strip: every row separator is drawn (the strip keeps
  // its height) and styles 19 and 20 tick the centuries as style 21 does,
  // without labels.
  bool printed = false;
};

struct DateBlockResult {
  // The unit whose list the panes' vertical grid takes (none for style 21).
  std::optional<TimeUnit> gridUnit;
  // The lower height the strip takes when the rows below the first have no
  // boundary (styles 5 to 10), else none.
  std::optional<int32_t> fittedHeight;
};

// Draws style 5 to 21 on the strip. Raises error 5 for another style. The
// caller applies fittedHeight (the block draws nothing below it).
DateBlockResult drawDateLabelBlock(Surface& strip, DateLabelStyle style, const DateBlockInput& in);

}  // namespace hv
