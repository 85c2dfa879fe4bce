#include "dateaxis/label_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>

#include "date_fixtures.h"
#include "platform/recording_surface.h"

namespace hv {
namespace {

using test::at;
using U = TimeUnit;
using Ops = std::vector<std::string>;

// A 400-pixel strip showing bars 1 to 400, one pixel a bar, in a font of 8
// pixels a character; rows of 15 pixels.
struct Block {
  RecordingSurface strip{400, 60};
  PeriodBoundaryLists lists;
  std::vector<DateTime> dates = std::vector<DateTime>(401, at(2005, 3, 1));
  DateBlockInput in;

  Block() {
    strip.setFontSize(10);
    strip.Scale(0.5, 0, 400.5, 60);
    in.lists = &lists;
    in.dates = dates;
    in.firstVisible = 1;
    in.lastVisible = 400;
    in.PixelWidth = 1;
    in.DateRowHeight = 15;
  }
  // Boundaries of a unit at the bars given, with the dates of those bars.
  void label(U unit, std::vector<std::pair<int32_t, DateTime>> bars) {
    BoundaryList& l = lists[unit];
    l = {static_cast<int32_t>(bars.size())};
    for (auto [b, d] : bars) {
      l.push_back(b);
      dates[static_cast<size_t>(b)] = d;
    }
  }
  void ticks(U unit, std::vector<int32_t> bars) {
    lists[unit] = {static_cast<int32_t>(bars.size())};
    lists[unit].insert(lists[unit].end(), bars.begin(), bars.end());
  }
  DateBlockResult draw(DateLabelStyle style) {
    in.height = style == 5 ? 49 : style == 6 ? 45 : style <= 9 ? 34 : style == 10 ? 30 : (style % 2) ? 19 : 15;
    strip.clearOps();
    return drawDateLabelBlock(strip, style, in);
  }
  // Lines as "x1,y1-x2,y2", texts as "text@x,y", in order.
  Ops ops() const {
    Ops out;
    for (const SurfaceOp& op : strip.ops()) {
      std::ostringstream s;
      if (op.kind == SurfaceOp::Kind::Line)
        s << op.x1 << "," << op.y1 << "-" << op.x2 << "," << op.y2;
      else if (op.kind == SurfaceOp::Kind::Print)
        s << op.text << "@" << op.x1 << "," << op.y1;
      else
        continue;
      out.push_back(s.str());
    }
    return out;
  }
};

TEST(DateLabelBlock, EachBoundaryTakesTheLongestTextThatFitsItsRoom) {
  // "April" is 40 bars, "Apr" 24, "A" 8; the room is the gap to the next
  // boundary less 3 pixels, and a tie prints.
  const struct {
    int32_t gap;
    const char* text;
  } cases[] = {{43, "April"}, {42, "Apr"}, {27, "Apr"}, {26, "A"}, {11, "A"}, {10, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    Block b;
    b.label(U::Month, {{10, at(2005, 4, 1)}, {10 + c.gap, at(2005, 5, 2)}});
    b.draw(12);
    const Ops ops = b.ops();
    const std::string next = std::to_string(10 + c.gap);
    Ops expected{"10,0-10,15"};  // the boundary line stays in any case
    if (c.text) expected.push_back(std::string(c.text) + "@12,1");
    expected.insert(expected.end(), {next + ",0-" + next + ",15", "May@" + std::to_string(12 + c.gap) + ",1"});
    EXPECT_EQ(Ops(ops.begin(), ops.begin() + static_cast<long>(expected.size())), expected);
  }
}

TEST(DateLabelBlock, TheLastBoundaryReachesTheEndOfTheRightMargin) {
  // A boundary on the last visible bar has 0.5 bar, the margin, less 3
  // pixels.
  const struct {
    double margin;
    const char* text;
  } cases[] = {{42.5, "April"}, {42.4, "Apr"}, {10.5, "A"}, {10.4, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.margin);
    Block b;
    b.in.lastVisible = 100;
    b.in.rightMargin = c.margin;
    b.label(U::Month, {{100, at(2005, 4, 1)}});
    b.draw(12);
    const std::vector<std::string> printed = b.strip.printedTexts();
    EXPECT_EQ(printed, c.text ? std::vector<std::string>{c.text} : std::vector<std::string>{});
  }
}

TEST(DateLabelBlock, MonthStylesWithAndWithoutTickRow) {
  Block b;
  b.label(U::Month, {{10, at(2005, 4, 1)}, {60, at(2005, 5, 2)}});
  b.ticks(U::Week, {3, 10, 17});
  EXPECT_EQ(b.draw(11).gridUnit, U::Month);
  EXPECT_EQ(b.ops(), (Ops{"10,0-10,19", "April@12,5", "60,0-60,19", "May@62,5",  // label pass
                          "3,0-3,4", "10,0-10,4", "17,0-17,4",                    // week ticks
                          "0.5,0-400.5,0"}));                                     // top line
  const DateBlockResult twelve = b.draw(12);
  EXPECT_EQ(twelve.gridUnit, U::Month);
  EXPECT_FALSE(twelve.fittedHeight);
  EXPECT_EQ(b.ops(), (Ops{"10,0-10,15", "April@12,1", "60,0-60,15", "May@62,1", "0.5,0-400.5,0"}));
}

TEST(DateLabelBlock, DayStyleDrawsDayTicksWeekLinesAndMonths) {
  Block b;
  b.in.lastVisible = 6;
  b.in.rightMargin = 40;
  b.label(U::Day, {{5, at(2005, 3, 31)}, {6, at(2005, 4, 1)}});
  b.ticks(U::Week, {6});
  b.label(U::Month, {{6, at(2005, 4, 1)}});
  const DateBlockResult r = b.draw(8);
  EXPECT_EQ(r.gridUnit, U::Day);
  EXPECT_FALSE(r.fittedHeight);
  // Bar 5's "31" has no room before bar 6; bar 6's room is 37.5 bars.
  EXPECT_EQ(b.ops(), (Ops{"5,0-5,4", "6,0-6,4", "1@8,5",  // days: ticks with their numbers
                          "6,0-6,19",                      // weeks: lines through row 1
                          "6,19-6,34", "Apr@8,20",         // months in row 2
                          "0.5,0-400.5,0", "0.5,19-400.5,19"}));
}

TEST(DateLabelBlock, TwoRowStylesDropTheirSecondRowWithoutMonths) {
  const struct {
    DateLabelStyle style;
    U grid;
    int32_t oneRowHeight, separator;
  } cases[] = {{7, U::Day, 20, 19}, {8, U::Day, 20, 19}, {9, U::Week, 20, 19}, {10, U::Week, 16, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    Block b;
    b.label(U::Day, {{10, at(2005, 3, 10)}});
    b.label(U::Week, {{10, at(2005, 3, 10)}});
    DateBlockResult r = b.draw(c.style);
    EXPECT_EQ(r.gridUnit, c.grid);
    EXPECT_EQ(r.fittedHeight, c.oneRowHeight);
    EXPECT_EQ(b.ops().back(), "0.5,0-400.5,0");  // no separator

    b.label(U::Month, {{10, at(2005, 3, 10)}});
    r = b.draw(c.style);
    EXPECT_FALSE(r.fittedHeight);
    const std::string sep = std::to_string(c.separator);
    EXPECT_EQ(b.ops().back(), "0.5," + sep + "-400.5," + sep);
  }
}

TEST(DateLabelBlock, HourStyles) {
  // Minute bars from 9:30: hours begin at bars 31 and 91, quarter hours
  // every 15 bars, five minutes every 5; the last visible bar is 120.
  auto setUp = [](Block& b) {
    b.in.lastVisible = 120;
    b.label(U::Hour, {{31, at(2005, 3, 1, 10)}, {91, at(2005, 3, 1, 11)}});
    b.ticks(U::QuarterHour, {16, 31});
    b.ticks(U::FiveMinute, {6, 11});
    b.in.minute15 = 15, b.in.TimeLabelWidth4 = 15;  // a tie draws the quarter-hour ticks
    b.in.minute5 = 5, b.in.TimeLabelWidth3 = 6;     // the five-minute ticks are too close
  };
  Block five;
  setUp(five);
  DateBlockResult r = five.draw(5);
  EXPECT_EQ(r.gridUnit, U::Hour);
  EXPECT_EQ(r.fittedHeight, 20);  // no day and no month: the hour row alone
  // 11:00 has 26.5 bars: "11am" (32) does not fit, "11" does.
  EXPECT_EQ(five.ops(), (Ops{"31,0-31,19", "10am@33,5", "91,0-91,19", "11@93,5", "16,0-16,4", "31,0-31,4",
                             "0.5,0-400.5,0"}));

  Block six;
  setUp(six);
  r = six.draw(6);
  EXPECT_EQ(r.fittedHeight, 16);
  EXPECT_EQ(six.ops(), (Ops{"31,0-31,15", "10am@33,1", "91,0-91,15", "11@93,1", "0.5,0-400.5,0"}));

  // Both minute tests are made on their own; five-minute ticks are 3 pixels.
  five.in.minute15 = 14;
  five.in.minute5 = 6;
  five.draw(5);
  const Ops ops = five.ops();
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "16,0-16,4"), 0);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "6,0-6,3"), 1);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "11,0-11,3"), 1);
}

TEST(DateLabelBlock, HourStylesFitTheStripToTheRowsWithBoundaries) {
  const struct {
    DateLabelStyle style;
    bool days, months;
    std::optional<int32_t> height;
    Ops separators;
  } cases[] = {
      {5, false, false, 20, {}},
      {5, true, false, 35, {"0.5,19-400.5,19"}},
      {5, true, true, std::nullopt, {"0.5,19-400.5,19", "0.5,34-400.5,34"}},
      {6, false, false, 16, {}},
      {6, true, false, 31, {"0.5,15-400.5,15"}},
      {6, true, true, std::nullopt, {"0.5,15-400.5,15", "0.5,30-400.5,30"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.style << c.days << c.months);
    Block b;
    if (c.days) b.label(U::Day, {{61, at(2005, 3, 2)}});
    if (c.months) b.label(U::Month, {{61, at(2005, 3, 2)}});
    EXPECT_EQ(b.draw(c.style).fittedHeight, c.height);
    const Ops ops = b.ops();
    const auto top = std::find(ops.begin(), ops.end(), "0.5,0-400.5,0");
    ASSERT_NE(top, ops.end());
    EXPECT_EQ(Ops(top + 1, ops.end()), c.separators);
  }
}

TEST(DateLabelBlock, QuarterLabelsAsTheirRoomShrinks) {
  const struct {
    int32_t gap;
    double margin;
    std::vector<std::string> texts;
  } cases[] = {
      {100, 100, {"2005", "April", "July", "October"}},
      {30, 29.5, {"05", "Apr", "Jul", "Oct"}},
      {12, 11.5, {"5", "A", "J", "O"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    Block b;
    b.in.lastVisible = 10 + 3 * c.gap;
    b.in.rightMargin = c.margin;
    b.label(U::Quarter, {{10, at(2005, 1, 3)},
                       {10 + c.gap, at(2005, 4, 1)},
                       {10 + 2 * c.gap, at(2005, 7, 1)},
                       {10 + 3 * c.gap, at(2005, 10, 3)}});
    EXPECT_EQ(b.draw(14).gridUnit, U::Quarter);
    EXPECT_EQ(b.strip.printedTexts(), c.texts);
  }
}

TEST(DateLabelBlock, OneRowStylesOfLongRanges) {
  // The labelled boundary falls on 3 January 2000 with 19 bars of room:
  // the long texts (32 bars) do not fit.
  const struct {
    DateLabelStyle style;
    U label, ticks;
    const char* text;
  } cases[] = {
      {13, U::Quarter, U::Month, "00@12,5"},   {14, U::Quarter, U::Month, "00@12,1"},
      {15, U::Year, U::Quarter, "0@12,5"},     {16, U::Year, U::Quarter, "0@12,1"},
      {17, U::Decade, U::Year, "0@12,5"},      {18, U::Decade, U::Year, "0@12,1"},
      {19, U::Century, U::Decade, "20@12,5"},  {20, U::Century, U::Decade, "20@12,1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    Block b;
    b.in.lastVisible = 10;
    b.in.rightMargin = 21.5;
    b.label(c.label, {{10, at(2000, 1, 3)}});
    b.ticks(c.ticks, {5});
    EXPECT_EQ(b.draw(c.style).gridUnit, c.label);
    const std::string h = c.style % 2 ? "19" : "15";
    Ops expected{"10,0-10," + h, c.text};
    if (c.style % 2) expected.push_back("5,0-5,4");
    expected.push_back("0.5,0-400.5,0");
    EXPECT_EQ(b.ops(), expected);
  }
}

TEST(DateLabelBlock, CenturyTicksOnlyAndNoGrid) {
  Block b;
  b.label(U::Century, {{50, at(2000, 1, 3)}});
  const DateBlockResult r = b.draw(21);
  EXPECT_FALSE(r.gridUnit);
  EXPECT_FALSE(r.fittedHeight);
  EXPECT_EQ(b.ops(), (Ops{"50,0-50,4", "0.5,0-400.5,0"}));
}

// The printed page's strip runs the same blocks with its own lengths: a
// tick row of 4.5 and five-minute ticks of 3.15 (rows of 45, here 15
// pixels scaled), every separator drawn, no fitted height, and centuries
// ticked without labels in styles 19 and 20.
TEST(DateLabelBlock, PrintedStripsUseThePagesLengthsAndDrawEverySeparator) {
  const struct {
    DateLabelStyle style;
    Ops expected;
  } cases[] = {
      {5, {"31,0-31,16.5", "10am@33,2.5", "16,0-16,1.5", "31,0-31,1.5", "6,0-6,1.05", "11,0-11,1.05",
           "0.5,0-400.5,0", "0.5,16.5-400.5,16.5", "0.5,31.5-400.5,31.5"}},
      {6, {"31,0-31,15", "10am@33,1", "0.5,0-400.5,0", "0.5,15-400.5,15", "0.5,30-400.5,30"}},
      {10, {"0.5,0-400.5,0", "0.5,15-400.5,15"}},
      {19, {"50,0-50,1.5", "0.5,0-400.5,0"}},
      {20, {"50,0-50,1.5", "0.5,0-400.5,0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    Block b;
    b.in.printed = true;
    b.in.tickRow = 1.5f;
    b.in.minorTick = 1.05f;
    b.in.lastVisible = 120;
    b.label(U::Hour, {{31, at(2005, 3, 1, 10)}});
    b.ticks(U::QuarterHour, {16, 31});
    b.ticks(U::FiveMinute, {6, 11});
    b.ticks(U::Century, {50});
    b.in.minute15 = 15, b.in.TimeLabelWidth4 = 15;
    b.in.minute5 = 6, b.in.TimeLabelWidth3 = 6;
    const DateBlockResult r = b.draw(c.style);
    EXPECT_FALSE(r.fittedHeight);
    EXPECT_EQ(r.gridUnit.has_value(), c.style < 19);
    EXPECT_EQ(b.ops(), c.expected);
  }
}

TEST(DateLabelBlock, EmptyListsDrawOnlyTheTopLine) {
  for (DateLabelStyle s = 11; s <= 21; ++s) {
    Block b;
    b.draw(s);
    EXPECT_EQ(b.ops(), Ops{"0.5,0-400.5,0"}) << s;
  }
}

}  // namespace
}  // namespace hv
