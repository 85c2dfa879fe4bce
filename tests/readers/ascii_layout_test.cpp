/*
 * Checks the steps that turn the text of an ASCII price file into values: cutting it into lines
 * and fields, reading dates, times and prices, and decoding a definition into a layout. Most tests
 * walk a table of cases and name the failing text with SCOPED_TRACE. Dates have two readers, the
 * lenient ParseASCIIDate and the strict ASCIIDateOfFormat, and the two must agree wherever the
 * strict one finds a date.
 */
#include "readers/ascii_layout.h"
#include "readers/ascii_lines.h"

#include <gtest/gtest.h>

#include "ascii_fixtures.h"

#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "platform/settings_store.h"
#include "reader_harness.h"

namespace hv {
namespace {

// SplitFields keeps its place in start and end, so both begin at 0 and go back in untouched
// between calls. A start of 0 after a call means the line has no more fields.
std::vector<std::string> split(std::string_view line, char d, int32_t asOne) {
  std::vector<std::string> out;
  int32_t start = 0, end = 0;
  // The longest row in the table has six fields, so 20 calls are plenty; a SplitFields that missed
  // the end of the line would show as surplus fields, not as a hang.
  for (int guard = 0; guard < 20; ++guard) {
    const std::string_view f = SplitFields(line, start, end, d, asOne);
    if (start == 0) {
      EXPECT_EQ(end, 0);
      EXPECT_TRUE(f.empty());
      break;
    }
    out.emplace_back(f);
  }
  return out;
}

// Without asOne an empty field ends the row: "a,,b" gives "a" alone and ",a,b" nothing. With it a
// run of delimiters counts as one, and those at the front or back make no field, so ",,a" gives
// "a".
TEST(AsciiSplitFields, Table) {
  struct Case {
    const char* line;
    char d;
    int32_t asOne;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"030115,1.5,1.6,1.4,1.55,0", ',', 0, {"030115", "1.5", "1.6", "1.4", "1.55", "0"}},
      {"a,,b", ',', 0, {"a"}},
      {"a,,b", ',', 1, {"a", "b"}},
      {",a,b", ',', 0, {}},
      {",,a", ',', 1, {"a"}},
      {" 5", ' ', 1, {"5"}},
      {"  5   6  ", ' ', 1, {"5", "6"}},
      {",,,", ',', 1, {}},
      {",", ',', 1, {}},
      {"a,b,", ',', 0, {"a", "b"}},
      {"a,b,,", ',', 1, {"a", "b"}},
      {"", ',', 0, {}},
      {"x", ',', 0, {"x"}},
      {"a\tb c", '\t', 0, {"a", "b c"}},
      {"a,b", '\0', 0, {"a,b"}},  // no delimiter: the whole line is one field
      {" a , b ", ',', 0, {" a ", " b "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(split(c.line, c.d, c.asOne), c.fields);
  }
}

// A return ends a line and takes one line feed after it along, so a second feed stays at the head
// of the next line, as in "\nb". The end of the text also closes a line, but adds no empty one
// after a final line end.
TEST(AsciiLines, LineRule) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\nb\n", {"a\nb\n"}},       // a bare line feed stays inside its line
      {"a\r\n\nb\r\n", {"a", "\nb"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> got;
    size_t pos = 0;
    std::string_view line;
    while (nextLine(c.text, pos, line)) got.emplace_back(line);
    EXPECT_EQ(got, c.lines);
  }
}

// Parts out of range carry as in dateSerial. For "10305", month 30 of 2010 is 24 + 6, so June
// 2012. For "Date", month 0 of 2000 is December 1999, and its day 0 is 30 November.
TEST(AsciiParseDate, DigitFormats) {
  struct Case {
    const char* text;
    int format;
    int y, m, d;
  };
  const Case cases[] = {
      {"030115", 0, 2003, 1, 15},
      {"450115", 0, 1945, 1, 15},
      {"10305", 0, 2012, 6, 5},       // no left zero: year 10, month 30, day 5 carries
      {"1/5/03", 1, 2003, 1, 5},      // the lone middle digit gets its zero
      {"01/05/03", 1, 2003, 1, 5},
      {"1/5/2003", 4, 2003, 1, 5},
      {"15.01.03", 2, 2003, 1, 15},
      {"15/1/2003", 5, 2003, 1, 15},
      {"2003-01-15", 3, 2003, 1, 15},
      {"2003/1/15", 3, 2003, 1, 15},
      {"20030115", 3, 2003, 1, 15},
      {"Date", 3, 1999, 11, 30},      // a header read as data: year 0 (2000), month 0, day 0
      {"20031301", 3, 2004, 1, 1},    // month 13 carries
      {"20030230", 3, 2003, 3, 2},
      {"123", 1, 2022, 12, 1},        // "000123": month 0 of 2023 is December 2022
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ASCIIDate r = ParseASCIIDate(c.text, c.format, 30);
    EXPECT_TRUE(r.accepted);
    EXPECT_EQ(r.date, dateSerial(c.y, c.m, c.d));
  }
}

// A two-digit year below the pivot belongs to 20xx, the pivot itself and above to 19xx: with 30,
// "29" is 2029 and "30" is 1930. Pivot 0 leaves no year for 20xx.
TEST(AsciiParseDate, PivotDecidesTheCentury) {
  struct Case {
    const char* text;
    int format;
    int pivot;
    int year;
  };
  const Case cases[] = {
      {"450115", 0, 30, 1945}, {"450115", 0, 50, 2045}, {"290115", 0, 30, 2029},
      {"300115", 0, 30, 1930}, {"011503", 1, 0, 1903},  {"05-Jan-45", 6, 50, 2045},
      {"05-Jan-2045", 6, 30, 1945},  // the recognised year is cut to two digits
      {"05-Jan-2045", 7, 30, 2045},  // the four-digit formats keep it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " pivot " + std::to_string(c.pivot));
    EXPECT_EQ(year(ParseASCIIDate(c.text, c.format, c.pivot).date), c.year);
  }
}

// A text of six characters that the recogniser refuses is read again by position. A month 13 does
// not carry there, so "991331" is refused. "200301" has no characters left for the day and comes
// out as the first of the month.
TEST(AsciiParseDate, MonthNameFormats) {
  struct Case {
    const char* text;
    int format;
    bool accepted;
    int y, m, d;
  };
  const Case cases[] = {
      {"15-Jan-03", 6, true, 2003, 1, 15},  {"15Jan03", 6, true, 2003, 1, 15},
      {"Jan 15 03", 8, true, 2003, 1, 15},  {"15-Jan-03", 8, true, 2003, 1, 15},  // order is the recogniser's
      {"15-Jan-2003", 7, true, 2003, 1, 15}, {"Jan-15-2003", 9, true, 2003, 1, 15},
      {"030115", 6, true, 2003, 1, 15},     // six characters the recogniser refuses: yymmdd
      {"200301", 7, true, 2003, 1, 1},      // ... and yyyymmdd by position for the long formats
      {"15-Foo-03", 6, false, 0, 0, 0},     {"991331", 6, false, 0, 0, 0},
      {"", 9, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ASCIIDate r = ParseASCIIDate(c.text, c.format, 30);
    EXPECT_EQ(r.accepted, c.accepted);
    EXPECT_EQ(r.date, c.accepted ? dateSerial(c.y, c.m, c.d) : kZeroDate);
  }
}

// Where ParseASCIIDate carries, ASCIIDateOfFormat gives nothing: "20030230" is no date here, and
// "19000229" fails because 1900 had no leap day while 2000 did. "1E99" and "99999999", which make
// ParseASCIIDate raise, must come back empty without an error.
TEST(AsciiDateOfFormat, OnlyRealDatesOfTheFormatAreDates) {
  struct Case {
    const char* text;
    int format;
    bool real;
  };
  const Case cases[] = {
      {"030115", 0, true},          {"1/5/03", 1, true},           {"15.01.03", 2, true},
      {"2003-01-15", 3, true},      {"2003/1/15", 3, true},         {"20030115", 3, true},
      {"2003-01-15T09:30", 3, true}, {"20000229", 3, true},        {"1/5/2003", 4, true},
      {"15/1/2003", 5, true},       {"15-Jan-03", 6, true},         {"15-Jan-2003", 7, true},
      {"Jan 15 03", 8, true},       {"Jan-15-2003", 9, true},       {"030115", 6, true},
      {"200301", 7, true},
      // What the digit formats read as a date all the same.
      {"Date", 3, false},           {"hello world", 3, false},      {"this is not a price file", 3, false},
      {"abc", 0, false},            {"1E99", 3, false},             {"", 3, false},
      {"2003", 3, false},           {"20031301", 3, false},         {"20030230", 3, false},
      {"19000229", 3, false},       {"10305", 0, false},            {"123", 1, false},
      {"99999999", 4, false},
      // What the month-name formats accept by the six-character check.
      {"abcdef", 6, false},         {"030230", 6, false},           {"15-Foo-03", 6, false},
      {"20030115", 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " format " + std::to_string(c.format));
    const std::optional<DateTime> d = ASCIIDateOfFormat(c.text, c.format, 30);
    // ASSERT stops the test here, since the next step reads *d and an empty optional must not be
    // read.
    ASSERT_EQ(d.has_value(), c.real);
    if (c.real) {
      EXPECT_EQ(*d, ParseASCIIDate(c.text, c.format, 30).date);
    }
  }
}

TEST(AsciiParseDate, OverflowingPartsRaise) {
  // Month 99 and day 99 of year 9999 carry past the last year.
  EXPECT_EQ(errorOf([] { ParseASCIIDate("99999999", 4, 30); }), err::InvalidCall);
  // In yyyymmdd the first four characters are the year, and "1E99" read as a number is far beyond
  // an integer, hence Overflow and not InvalidCall.
  EXPECT_EQ(errorOf([] { ParseASCIIDate("1E99", 3, 30); }), err::Overflow);
}

// Seconds are dropped, so "09:30:15" is 9:30. A missing left zero is made up for, "93000" being
// 09:30:00, and hour 25 carries past midnight just as timeSerial(25, 30, 0) does.
TEST(AsciiParseTime, Formats) {
  struct Case {
    const char* text;
    int format;
    int h, m;
  };
  const Case cases[] = {
      {"09:30:15", 0, 9, 30}, {"09:30", 1, 9, 30}, {"0930", 1, 9, 30},  {"093000", 0, 9, 30},
      {"93000", 0, 9, 30},    {"1530", 1, 15, 30}, {"9:5", 0, 9, 5},    {"2530", 1, 25, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(ParseASCIITime(c.text, c.format), timeSerial(c.h, c.m, 0));
  }
  EXPECT_EQ(ParseASCIITime("0930", 5), 0.0);  // no time format: no time
  for (auto [text, format] : {std::pair{"930", 0}, std::pair{"9", 1}}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(errorOf([&] { ParseASCIITime(text, format); }), err::InvalidCall);
  }
}

// The part after ^ counts sixty-fourths and is added even to a negative price: "-5^16" is -5 +
// 16/64 = -4.75. Blanks are skipped, a comma ends the number, D marks an exponent like E, and a
// text with no number gives 0.
TEST(AsciiNumbers, FractionPricesAndLeadingNumbers) {
  struct Case {
    const char* text;
    double value;
  };
  const Case prices[] = {
      {"3^32", 3.5}, {"-5^16", -4.75}, {"12.34567", 12.34567}, {"^32", 0.5}, {"7", 7},
      {"", 0},       {"abc", 0},       {" 1 2.5", 12.5},       {"1,500", 1}, {"1.5E2", 150},
      {"-0.25", -0.25}, {"2D1", 20},
  };
  for (const Case& c : prices) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(ParseFractionPrice(c.text), c.value);
  }
}

TEST(AsciiLayout, DecodesADefinition) {
  ASCIIType def;
  for (int f = 0; f < adf::Count; ++f) def[f] = "0";
  def[adf::Column1] = "1";
  def[adf::Column1 + 1] = "6";
  def[adf::Delimiter] = "2";
  def[adf::StartRow] = "3";
  def[adf::DelimitersAsOne] = "1";
  def[adf::DateFormat] = "7";
  def[adf::TimeFormat] = "1";
  const ASCIILayout l = DecodeASCIILayout(def);
  EXPECT_EQ(l.Delimiter, '\t');
  EXPECT_EQ(l.ColumnKinds[0], ck::Date);
  EXPECT_EQ(l.ColumnKinds[1], ck::Close);
  EXPECT_EQ(l.StartRow, 3);
  EXPECT_EQ(l.DelimitersAsOne, 1);
  EXPECT_EQ(l.DateFormat, 7);
  EXPECT_EQ(l.TimeFormat, 1);

  // An unknown delimiter code becomes '\0', which SplitFields takes as one field per line.
  def[adf::Delimiter] = "9";
  EXPECT_EQ(DecodeASCIILayout(def).Delimiter, '\0');
  def[adf::StartRow] = "x";
  EXPECT_EQ(errorOf([&] { DecodeASCIILayout(def); }), err::TypeMismatch);
}

// With nothing stored the pivot is 30. ExpandY2KYear leaves 150 as it is, being no two-digit year,
// and turns -5 into 2000.
TEST(AsciiLayout, PivotSetting) {
  test::ReaderHarness h;
  EXPECT_EQ(readY2KPivot(), 30);
  SaveSetting("File", "y2k", "50");
  EXPECT_EQ(readY2KPivot(), 50);
  EXPECT_EQ(ExpandY2KYear(49, 50), 2049);
  EXPECT_EQ(ExpandY2KYear(50, 50), 1950);
  EXPECT_EQ(ExpandY2KYear(-5, 30), 2000);
  EXPECT_EQ(ExpandY2KYear(150, 30), 150);
}

}  // namespace
}  // namespace hv
