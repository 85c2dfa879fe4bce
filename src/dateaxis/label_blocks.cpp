#include "dateaxis/label_blocks.h"

#include "base/runtime_error.h"
#include "dateaxis/date_labels.h"
#include "platform/surface.h"

namespace hv {

namespace {

using U = TimeUnit;

// A y position: rh rows of RH pixels, the tick row when band is set (4
// pixels on the screen), plus px pixels; or style 5's five-minute tick
// length (minor); or the strip's height.
struct Y {
  int8_t rh = 0;
  int8_t px = 0;
  bool band = false;
  bool minor = false;
  bool height = false;
};
constexpr Y kHeight{0, 0, false, false, true};

enum class Label : uint8_t { None, Day, Month, Year, Century, Hour };
// When a tick pass runs: always, or style 5's minute width tests.
enum class When : uint8_t { Always, QuarterHourFits, FiveMinuteFits };

struct Pass {
  U unit;
  Label label;  // None: a tick pass
  Y y1, y2;
  Y textTop{};
  When when = When::Always;
};

struct StylePasses {
  std::optional<U> grid;
  int rows;  // 3: fitted to the day and month rows; 2: to the month row; 1: as sized
  int passCount;
  Pass passes[5];
};

// Written in the screen's pixels: px 4 is the tick row, 5 the tick row and
// one pixel, 3 the five-minute tick.
constexpr Y y(int rh, int px) {
  if (px >= 4) return Y{static_cast<int8_t>(rh), static_cast<int8_t>(px - 4), true, false, false};
  if (px == 3) return Y{static_cast<int8_t>(rh), 0, false, true, false};
  return Y{static_cast<int8_t>(rh), static_cast<int8_t>(px), false, false, false};
}

constexpr Pass label(U u, Label l, Y y1, Y y2, Y top) { return Pass{u, l, y1, y2, top, When::Always}; }
constexpr Pass tick(U u, Y y2 = y(0, 4), When w = When::Always) { return Pass{u, Label::None, y(0, 0), y2, {}, w}; }

// Styles 5 to 21, in their pass order.
constexpr StylePasses kStyles[] = {
    // 5: hours, minute ticks, days, months
    {U::Hour, 3, 5,
     {label(U::Hour, Label::Hour, y(0, 0), y(1, 4), y(0, 5)), tick(U::QuarterHour, y(0, 4), When::QuarterHourFits),
      tick(U::FiveMinute, y(0, 3), When::FiveMinuteFits), label(U::Day, Label::Day, y(1, 4), y(2, 4), y(1, 5)),
      label(U::Month, Label::Month, y(2, 4), y(3, 4), y(2, 5))}},
    // 6: hours, days, months without a tick row
    {U::Hour, 3, 3,
     {label(U::Hour, Label::Hour, y(0, 0), y(1, 0), y(0, 1)), label(U::Day, Label::Day, y(1, 0), y(2, 0), y(1, 1)),
      label(U::Month, Label::Month, y(2, 0), y(3, 0), y(2, 1))}},
    // 7: days with hour ticks, months
    {U::Day, 2, 3,
     {label(U::Day, Label::Day, y(0, 0), y(1, 4), y(0, 5)), tick(U::Hour),
      label(U::Month, Label::Month, y(1, 4), y(2, 4), y(1, 5))}},
    // 8: days as ticks with their numbers, week lines, months
    {U::Day, 2, 3,
     {label(U::Day, Label::Day, y(0, 0), y(0, 4), y(0, 5)), tick(U::Week, y(1, 4)),
      label(U::Month, Label::Month, y(1, 4), y(2, 4), y(1, 5))}},
    // 9: weeks with day ticks, months
    {U::Week, 2, 3,
     {label(U::Week, Label::Day, y(0, 0), y(1, 4), y(0, 5)), tick(U::Day),
      label(U::Month, Label::Month, y(1, 4), y(2, 4), y(1, 5))}},
    // 10: weeks, months without a tick row
    {U::Week, 2, 2,
     {label(U::Week, Label::Day, y(0, 0), y(1, 0), y(0, 1)), label(U::Month, Label::Month, y(1, 0), y(2, 0), y(1, 1))}},
    // 11 to 20: one row, the odd styles with ticks of the next finer unit
    {U::Month, 1, 2, {label(U::Month, Label::Month, y(0, 0), kHeight, y(0, 5)), tick(U::Week)}},
    {U::Month, 1, 1, {label(U::Month, Label::Month, y(0, 0), kHeight, y(0, 1))}},
    {U::Quarter, 1, 2, {label(U::Quarter, Label::Month, y(0, 0), kHeight, y(0, 5)), tick(U::Month)}},
    {U::Quarter, 1, 1, {label(U::Quarter, Label::Month, y(0, 0), kHeight, y(0, 1))}},
    {U::Year, 1, 2, {label(U::Year, Label::Year, y(0, 0), kHeight, y(0, 5)), tick(U::Quarter)}},
    {U::Year, 1, 1, {label(U::Year, Label::Year, y(0, 0), kHeight, y(0, 1))}},
    {U::Decade, 1, 2, {label(U::Decade, Label::Year, y(0, 0), kHeight, y(0, 5)), tick(U::Year)}},
    {U::Decade, 1, 1, {label(U::Decade, Label::Year, y(0, 0), kHeight, y(0, 1))}},
    {U::Century, 1, 2, {label(U::Century, Label::Century, y(0, 0), kHeight, y(0, 5)), tick(U::Decade)}},
    {U::Century, 1, 1, {label(U::Century, Label::Century, y(0, 0), kHeight, y(0, 1))}},
    // 21: century ticks only
    {std::nullopt, 1, 1, {tick(U::Century)}},
};
static_assert(std::size(kStyles) == kCoarsestDateLabelStyle - kFinestDateLabelStyle + 1);

LabelTexts labelTexts(Label l, DateTime date) {
  switch (l) {
    case Label::Day: return dayLabel(date);
    case Label::Month: return monthLabel(date);
    case Label::Year: return yearLabel(date);
    case Label::Century: return centuryLabel(date);
    case Label::Hour: return hourLabel(date);
    case Label::None: break;
  }
  return {};
}

class BlockPainter {
 public:
  BlockPainter(Surface& strip, const DateBlockInput& in) : s_(strip), in_(in) {}

  double y(Y v) const {
    if (v.height) return in_.height;
    if (v.minor) return v.rh * in_.DateRowHeight + static_cast<double>(in_.minorTick);
    return v.rh * in_.DateRowHeight + (v.band ? static_cast<double>(in_.tickRow) : 0.0) + v.px;
  }

  bool runs(const Pass& p) const {
    switch (p.when) {
      case When::QuarterHourFits: return in_.minute15 >= in_.TimeLabelWidth4;
      case When::FiveMinuteFits: return in_.minute5 >= in_.TimeLabelWidth3;
      case When::Always: break;
    }
    return true;
  }

  void pass(const Pass& p) {
    if (!runs(p)) return;
    const BoundaryList& list = (*in_.lists)[p.unit];
    const int32_t n = list.empty() ? 0 : list[0];
    const double px = in_.PixelWidth;
    for (int32_t i = 1; i <= n; ++i) {
      const int32_t b = list[static_cast<size_t>(i)];
      if (p.label == Label::None) {
        s_.Line(b, y(p.y1), b, y(p.y2));
        continue;
      }
      if (b < 0 || static_cast<size_t>(b) >= in_.dates.size()) raise(err::SubscriptOutOfRange);
      const LabelTexts texts = labelTexts(p.label, in_.dates[static_cast<size_t>(b)]);
      s_.Line(b, y(p.y1), b, y(p.y2));
      s_.setCurrentX(b + 2 * px);
      s_.setCurrentY(y(p.textTop));
      const double right = i < n ? static_cast<double>(list[static_cast<size_t>(i) + 1])
                                 : in_.lastVisible + 0.5 + in_.rightMargin;
      const float room = static_cast<float>(right - b - 3 * px);
      for (int k = 0; k < texts.count; ++k)
        if (s_.TextWidth(texts.text[static_cast<size_t>(k)]) <= room) {
          s_.Print(texts.text[static_cast<size_t>(k)]);
          break;
        }
    }
  }

  // A line over the strip's whole width (the screen's strip begins at the
  // first visible bar's slot, the page's scale at its left reserve).
  void across(double at) {
    const double left = in_.printed ? s_.ScaleLeft() : in_.firstVisible - 0.5;
    s_.Line(left, at, static_cast<double>(s_.ScaleLeft()) + s_.ScaleWidth(), at);
  }

 private:
  Surface& s_;
  const DateBlockInput& in_;
};

bool empty(const PeriodBoundaryLists& lists, U unit) {
  const BoundaryList& l = lists[unit];
  return l.empty() || l[0] == 0;
}

}  // namespace

DateBlockResult drawDateLabelBlock(Surface& strip, DateLabelStyle style, const DateBlockInput& in) {
  if (style < kFinestDateLabelStyle || style > kCoarsestDateLabelStyle || !in.lists) raise(err::InvalidCall);
  // The page ticks centuries in styles 19 and 20 as in 21.
  const DateLabelStyle passes = in.printed && style >= 19 ? kCoarsestDateLabelStyle : style;
  const StylePasses& styleEntry = kStyles[passes - kFinestDateLabelStyle];
  BlockPainter paint(strip, in);
  for (int k = 0; k < styleEntry.passCount; ++k) paint.pass(styleEntry.passes[k]);
  paint.across(0);

  DateBlockResult result;
  result.gridUnit = styleEntry.grid;
  const int32_t rh = in.DateRowHeight;
  if (in.printed) {
    // Every row but the first starts with a separator.
    const double band = hasTickRow(style) ? static_cast<double>(in.tickRow) : 0.0;
    for (int row = 1; row < styleEntry.rows; ++row) paint.across(row * rh + band);
    return result;
  }
  const int32_t s = hasTickRow(style) ? 4 : 0;
  if (styleEntry.rows == 2) {
    if (empty(*in.lists, U::Month))
      result.fittedHeight = rh + 1 + s;
    else
      paint.across(rh + s);
  } else if (styleEntry.rows == 3) {
    const bool noDays = empty(*in.lists, U::Day);
    const bool noMonths = empty(*in.lists, U::Month);
    if (noDays && noMonths) {
      result.fittedHeight = rh + 1 + s;
    } else if (noMonths) {
      paint.across(rh + s);
      result.fittedHeight = 2 * rh + 1 + s;
    } else {
      paint.across(rh + s);
      paint.across(2 * rh + s);
    }
  }
  return result;
}

}  // namespace hv
