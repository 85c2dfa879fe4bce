/*
 * Loads text reports with LoadFileTS and checks the series built from their table. The helpers
 * build a report in layers: row lays out one line, report puts 5000 characters and the header
 * before the rows, and load writes the file and runs the reader. The reader has to find the header
 * after the opening part, pass over rows without prices, and repair bars that lack some. Bad input
 * must leave an empty series and a single report, an abort an empty series and no report.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "fixture_writer.h"
#include "reader_harness.h"
#include "readers/readers.h"

namespace hv {
namespace {

using test::ReaderHarness;
using test::TempFolder;

// The spacing is part of what the reader looks for: with one blank fewer before OPEN the table is
// not found.
const std::string kHeader = "DATE          OPEN      HIGH       LOW     CLOSE         VOLUME";

// A table row: the date in characters 1 to 10, prices in 11 to 50 (ten
// characters each, right-aligned), the volume from 51.
std::string row(const char* date, const char* open, const char* high, const char* low, const char* close,
                const char* volume) {
  char buf[200];
  // The widths are minimums. "Price not available" has 19 characters, so in the 10-wide open
  // column it pushes what follows 9 places to the right.
  std::snprintf(buf, sizeof buf, "%-10s%10s%10s%10s%10s%15s", date, open, high, low, close, volume);
  return buf;
}

// A report: the opening part (5000 characters, a "Result Data" section in
// it), the header, the dashes line, then the rows.
std::string report(const std::vector<std::string>& rows, const std::string& header = kHeader) {
  std::string t = "Telescan report\r\nResult Data\r\nACME CORP (ACME)\r\n";
  while (t.size() < 4990) t += std::string(60, '.') + "\r\n";
  // The loop ends at 48 + 80 x 62 = 5008 characters, so this cuts the last filler line and the
  // table part begins after exactly 5000.
  t.resize(5000, ' ');
  t += "\r\n" + header + "\r\n" + std::string(63, '-') + "\r\n";
  for (const std::string& r : rows) t += r + "\r\n";
  return t;
}

// The adjust function runs after the defaults are set, so a test can override single request
// items.
PriceSeries load(const TempFolder& dir, const std::string& text, bool showProgress = false,
                 const std::function<void(LoadRequest&)>& adjust = {}) {
  dir.write("acme.hqt", text);
  LoadRequest r = ReaderHarness::request(dir.path(), "ACME.HQT", "TS");
  if (adjust) adjust(r);
  PriceSeries s;
  LoadFileTS(r, s, showProgress);
  return s;
}

TEST(TelescanReader, ReadsTheTableAfterTheOpeningPart) {
  ReaderHarness h;
  TempFolder dir;
  // The blanks around the first row would shift its columns by three if the line were not trimmed
  // before it is split. Seven rows yield four bars: the two blank lines and the row without prices
  // give none.
  const std::string text = report({
      "   " + row("01/04/99", "12.500", "13.000", "12.250", "12.750", "12,345") + "   ",
      "",
      row("01/05/99", "Price not available", "", "", "", ""),
      row("12/31/29", "1,012.5", "1,013", "1,011", "1,012", "1,234,567"),
      "    ",
      row("01/01/30", "1", "2", "0.5", "1.5", "10"),
      row("13/32/99", "1", "2", "0.5", "1.5", "10"),
  });
  const PriceSeries s = load(dir, text, true);
  ASSERT_EQ(s.closeUBound(), 4);
  EXPECT_EQ(s.dates[1], dateSerial(1999, 1, 4));
  EXPECT_EQ(s.open[1], 125000);
  EXPECT_EQ(s.high[1], 130000);
  EXPECT_EQ(s.low[1], 122500);
  EXPECT_EQ(s.close[1], 127500);
  EXPECT_EQ(s.volume[1], 12345);
  EXPECT_EQ(s.dates[2], dateSerial(2029, 12, 31)) << "the passed-over row yields no bar";
  EXPECT_EQ(s.open[2], 10125000);
  EXPECT_EQ(s.volume[2], 1234567);
  // Two-digit years turn at 30: 29 is read as 2029 and 30 as 1930.
  EXPECT_EQ(s.dates[3], dateSerial(1930, 1, 1));
  EXPECT_EQ(s.dates[4], dateSerial(2000, 2, 1)) << "month 13 and day 32 carry over";
  // The maximum is the file length divided by 65 characters a line, an estimate rather than a
  // count of the rows.
  EXPECT_EQ(h.host().maxima, std::vector<float>{static_cast<float>(text.size() / 65.0)});
  EXPECT_EQ(h.host().progressValue(), 0.0f);
  EXPECT_EQ(h.yields, 7) << "one yield per line read";
  EXPECT_TRUE(h.reports().empty());
}

TEST(TelescanReader, MissingNumbersAreRepairedAndCountAndStartDoNotShorten) {
  ReaderHarness h;
  TempFolder dir;
  const std::string text = report({
      row("03/01/05", "10", "11", "9", "10.5", "100"),
      row("03/02/05", "", "", "", "10.75", "n/a"),
      row("03/03/05", "10.8", "11", "10.5", "10.9", "300"),
      row("03/04/05", "10.9", "11", "10.5", "10.9", "300"),
      row("03/07/05", "10.9", "11", "10.5", "10.9", "300"),
  });
  // Neither the count of 2 nor the start at the third row shortens the result; all five bars are
  // kept.
  const PriceSeries s = load(dir, text, false, [](LoadRequest& r) {
    r[lr::BarsToLoad] = "2";
    r[lr::FirstDate] = "03-Mar-2005";
  });
  ASSERT_EQ(s.closeUBound(), 5);
  // The missing open takes the close before it, 10.5. High and low then become the larger and
  // smaller of that open and the close of 10.75.
  EXPECT_EQ(s.open[2], 105000);
  EXPECT_EQ(s.high[2], 107500);
  EXPECT_EQ(s.low[2], 105000);
  EXPECT_EQ(s.volume[2], 0);

  // The end date falls on bar 1, so E is 1 and bars 1 to 3 remain.
  const PriceSeries ended = load(dir, text, false, [](LoadRequest& r) { r[lr::LastDate] = "01-Mar-2005"; });
  ASSERT_EQ(ended.closeUBound(), 3) << "bars up to E + 2 stay";
}

TEST(TelescanReader, HeaderIsFoundWithoutRegardToCaseOnly) {
  ReaderHarness h;
  TempFolder dir;
  const std::vector<std::string> rows = {row("01/04/99", "1", "2", "0.5", "1.5", "10")};
  std::string lower = kHeader;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(load(dir, report(rows, lower)).closeUBound(), 1);
  EXPECT_TRUE(h.reports().empty());

  std::string shorter = kHeader;
  shorter.erase(shorter.find("  OPEN"), 1);
  EXPECT_EQ(load(dir, report(rows, shorter)).closeUBound(), 0);
  EXPECT_EQ(h.reports().size(), 1u);
}

TEST(TelescanReader, FailuresTakeTheErrorPath) {
  struct Case {
    const char* name;
    std::string text;
    int error;
  };
  // The first text is one character short of the opening part. 300000 x 10,000 exceeds 32 bits,
  // while 1E400 is already too large for a double. The last file has 5132 + 200 x 12 = 7532
  // characters, which at 65 a line allows for about 115 rows, not 200.
  const Case cases[] = {
      {"shorter than the opening part", std::string(4999, 'x'), 62},
      {"no header after the opening part", std::string(6000, 'x'), 62},
      {"a month that is no number", report({row("xx/04/99", "1", "2", "0.5", "1.5", "10")}), 13},
      {"a price beyond 32 bits", report({row("01/04/99", "1", "300000", "0.5", "1.5", "10")}), 6},
      {"a price beyond any number", report({row("01/04/99", "1", "1E400", "0.5", "1.5", "10")}), 6},
      {"a volume beyond any number", report({row("01/04/99", "1", "2", "0.5", "1.5", "-1D999")}), 6},
      {"more rows than the file length allows",
       report(std::vector<std::string>(200, "01/04/99 1")), 9},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    TempFolder dir;
    EXPECT_EQ(load(dir, c.text, true).closeUBound(), 0) << c.name;
    EXPECT_TRUE(h.reportedOnce("frmLoadWindow: LoadFileTS", c.error)) << c.name;
    EXPECT_EQ(h.host().progressValue(), 0.0f) << c.name;
  }
}

TEST(TelescanReader, AbortAfterAnyLineEndsTheLoad) {
  ReaderHarness h;
  TempFolder dir;
  // The flag goes up at the first yield, which belongs to the blank line, so the valid row after
  // it must never become a bar.
  h.onYield = [&] { AbortLoading() = true; };
  const PriceSeries s = load(dir, report({"", row("01/04/99", "1", "2", "0.5", "1.5", "10")}));
  EXPECT_EQ(s.closeUBound(), 0);
  EXPECT_EQ(h.yields, 1) << "the blank line's yield already aborts";
  EXPECT_TRUE(h.reports().empty());
}

}  // namespace
}  // namespace hv
