/*
 * Checks how the start and end dates of a text price file are found: from the first data row at or
 * after the start row, and from the last line that is not blank. The table-driven cases go through
 * datesOf, which writes a file, installs one column definition, asks for the dates and clears the
 * definitions again. A ReaderHarness collects error reports, so a file that merely gives no dates
 * can be told from a reported failure.
 */
#include "readers/ascii_start_end_dates.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ascii_fixtures.h"
#include "fixture_writer.h"
#include "reader_harness.h"
#include "readers/ascii_layout.h"

namespace hv {
namespace {

using namespace ck;
using test::asciiDefinition;

struct Dates {
  DateTime start, end;
  bool dated;  // the listing shows them
};

// The definition goes in as entry 0, the index passed to the call. The table is shared with the
// function under test, so it is emptied before returning.
Dates datesOf(const test::TempFolder& dir, const std::string& text, const ASCIIType& def) {
  dir.write("f.txt", text);
  asciiTypeTable().definitions = {def};
  // The dates start at -1 so that a call that leaves them alone cannot pass for one that sets
  // kZeroDate.
  Dates d{-1, -1, false};
  d.dated = GetASCIIStartEndDates(dir.path() + "f.txt", 0, d.start, d.end);
  asciiTypeTable().clear();
  return d;
}

TEST(AsciiStartEndDates, FirstDataRowAndLastLine) {
  test::ReaderHarness h;
  test::TempFolder dir;
  const DateTime jan15 = dateSerial(2003, 1, 15), jan17 = dateSerial(2003, 1, 17);
  const auto dateClose = asciiDefinition({Date, Close}, 2);
  struct Case {
    const char* name;
    std::string text;
    ASCIIType def;
    DateTime start, end;
  };
  // Both ends must hold a date: if the first or the last row fails, both results are kZeroDate.
  // With "end of file" as the last row, the good 20030115 in row 1 is dropped too.
  const Case cases[] = {
      {"header", "Date,Close\r\n20030115,1\r\n20030116,2\r\n20030117,3\r\n", dateClose, jan15, jan17},
      {"no line end at the end", "Date,Close\r\n20030115,1\r\n20030117,3", dateClose, jan15, jan17},
      {"blank lines around the data", "Date,Close\r\n\r\n20030115,1\r\n20030117,3\r\n\r\n  \r\n\r\n", dateClose,
       jan15, jan17},
      {"bare line feeds: one line", "20030115,1\n20030116,2\n20030117,3\n", asciiDefinition({Date, Close}), jan15,
       jan15},
      {"a later Date column wins", "20030101,20030115,1\r\n20030101,20030117,1\r\n",
       asciiDefinition({Date, Date, Close}), jan15, jan17},
      {"time is not read", "20030115,0930,1\r\n20030117,1600,1\r\n", asciiDefinition({Date, Time, Close}), jan15,
       jan17},
      {"no data row", "Date,Close\r\n", dateClose, kZeroDate, kZeroDate},
      // No dates where a row's Date column holds no date of the format.
      {"refused month name", "15-Jan-03,1\r\n17-Foo-03,1\r\n", asciiDefinition({Date, Close}, 1, 6), kZeroDate,
       kZeroDate},
      {"a header read as data", "Date,Close\r\n20030115,1\r\n", asciiDefinition({Date, Close}), kZeroDate,
       kZeroDate},
      {"a text that is no price file", "hello world\r\nthis is not a price file\r\nabc,def\r\n", dateClose,
       kZeroDate, kZeroDate},
      {"a last row that is no date", "20030115,1\r\nend of file\r\n", asciiDefinition({Date, Close}), kZeroDate,
       kZeroDate},
      {"a last row without its Date field", "1,20030115\r\n1\r\n", asciiDefinition({Close, Date}), kZeroDate,
       kZeroDate},
      {"a date that overflows as a number", "1E99,1\r\n", asciiDefinition({Date, Close}), kZeroDate, kZeroDate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Dates d = datesOf(dir, c.text, c.def);
    EXPECT_EQ(d.start, c.start);
    EXPECT_EQ(d.end, c.end);
    EXPECT_EQ(d.dated, c.start != kZeroDate);
  }
  EXPECT_TRUE(h.reports().empty());
}

TEST(AsciiStartEndDates, LastLineOfALongFile) {
  test::ReaderHarness h;
  test::TempFolder dir;
  // Lines long enough that the tail has to grow before the last line starts.
  std::string text = "20030115," + std::string(100000, '1') + "\r\n";
  text += "20030116," + std::string(300000, '2') + "\r\n\r\n";
  const Dates d = datesOf(dir, text, asciiDefinition({Date, Skip}));
  EXPECT_EQ(d.start, dateSerial(2003, 1, 15));
  EXPECT_EQ(d.end, dateSerial(2003, 1, 16));
}

TEST(AsciiStartEndDates, FirstDataRowAtAndBeyondTheEndOfTheFirstRead) {
  // The first 64 KiB are read at once; a data row whose line goes on past
  // them, or that starts past them, is read on from there.
  test::ReaderHarness h;
  test::TempFolder dir;
  const DateTime jan15 = dateSerial(2003, 1, 15), jan16 = dateSerial(2003, 1, 16), jan17 = dateSerial(2003, 1, 17);
  // The date and its comma take 9 bytes and the 65526 ones fill the rest up to byte 65534. The \n
  // is then byte 65536, the first beyond the 64 KiB, so the line end is split between reads.
  const std::string lineEndingAtTheEdge = "20030115," + std::string(65535 - 9, '1') + "\r\n";  // \r is byte 65535
  struct Case {
    const char* name;
    std::string text;
    int startRow;
    DateTime start;
  };
  // A bare \r ends a line, unlike a bare \n. In the last case rows 1 to 70000 are therefore blank,
  // row 70001 holds 15 January and row 70002, the start row, holds 16 January.
  const Case cases[] = {
      {"line end on the last byte", lineEndingAtTheEdge + "20030116,2\r\n20030117,3\r\n", 1, jan15},
      {"the next line after it", lineEndingAtTheEdge + "20030116,2\r\n20030117,3\r\n", 2, jan16},
      {"blank lines past the first read", std::string(70000, '\r') + "\r\n  \r\n20030116,2\r\n20030117,3\r\n", 1,
       jan16},
      {"start row past the first read", std::string(70000, '\r') + "20030115,1\r\n20030116,2\r\n20030117,3", 70002,
       jan16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Dates d = datesOf(dir, c.text, asciiDefinition({Date, Skip}, c.startRow));
    EXPECT_EQ(d.start, c.start);
    EXPECT_EQ(d.end, jan17);
  }
  EXPECT_TRUE(h.reports().empty());
}

TEST(AsciiStartEndDates, AMissingDefinitionIsReportedAndGivesZeroDates) {
  test::ReaderHarness h;
  test::TempFolder dir;
  DateTime s = -1, e = -1;
  // The file is missing as well, yet the one report is about the definition index. This needs an
  // empty table, so tests that fill it must clear it.
  EXPECT_FALSE(GetASCIIStartEndDates(dir.path() + "none.txt", 0, s, e));  // no definition 0 either
  EXPECT_EQ(s, kZeroDate);
  EXPECT_TRUE(h.reportedOnce("frmLoadWindow: GetASCIIStartEndDates", err::SubscriptOutOfRange));
}

TEST(AsciiStartEndDates, EmptyOrUnreadableFilesGiveNoDatesAndNoReport) {
  test::ReaderHarness h;
  test::TempFolder dir;
  const Dates empty = datesOf(dir, "", asciiDefinition({Date, Close}));
  EXPECT_EQ(empty.start, kZeroDate);
  EXPECT_EQ(empty.end, kZeroDate);
  std::filesystem::create_directory(dir.path() + "folder.txt");
  asciiTypeTable().definitions = {asciiDefinition({Date, Close})};
  DateTime s = -1, e = -1;
  EXPECT_FALSE(GetASCIIStartEndDates(dir.path() + "folder.txt", 0, s, e));
  EXPECT_FALSE(GetASCIIStartEndDates(dir.path() + "gone.txt", 0, s, e));
  dir.write("locked.txt", "20030115,1\r\n");
  {
    test::UnreadableFile locked(dir, "locked.txt");
    if (locked.available()) {
      EXPECT_FALSE(GetASCIIStartEndDates(dir.path() + "locked.txt", 0, s, e));
    }
  }
  // This test also fills the table itself, without datesOf, so it has to clear it on its own.
  asciiTypeTable().clear();
  EXPECT_EQ(e, kZeroDate);
  EXPECT_TRUE(h.reports().empty());
}

}  // namespace
}  // namespace hv
