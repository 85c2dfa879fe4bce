/*
 * Loads files written to a temporary folder through LoadFileASCII and checks the bars, the message
 * boxes, the error reports, the progress bar and what the load left on disk. A test puts
 * definitions in the global asciiTypeTable, and the request names one of them by its index. The
 * loader counts the lines, reads them and then fills in missing prices; the failures tested here
 * all give the empty series. The yield hook lets a test step in while a load runs, and flags such
 * as AbortLoading are global, so the tests reset them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ascii_fixtures.h"
#include "base/paths.h"
#include "fixture_writer.h"
#include "platform/message_box.h"
#include "platform/yield.h"
#include "reader_harness.h"
#include "readers/ascii_definitions.h"
#include "readers/ascii_layout.h"
#include "readers/load_host.h"
#include "readers/readers.h"
#include "support/same_bars.h"

namespace hv {
namespace {

using test::asciiDefinition;

// Answers each message with Ok at once and keeps it, so no load waits for a user. The definition
// table is global and is emptied after the test, so the next one starts without leftovers.
class AsciiReader : public ::testing::Test {
 protected:
  AsciiReader() {
    oldHandler_ = installMessageHandler([this](const MessageRequest& m) {
      messages.push_back(m);
      // The bar has to be read now: it is back at 0 when the load returns, so a later look could
      // not tell which came first.
      progressAtMessage.push_back(h.host().progressValue());
      return MsgResult::Ok;
    });
  }
  ~AsciiReader() override {
    // The handler captures this, so it must be gone before the members it writes to are destroyed;
    // the destructor body runs ahead of that.
    installMessageHandler(std::move(oldHandler_));
    asciiTypeTable().clear();
  }

  // Loads file with the given definitions (the file's definition first).
  PriceSeries load(const std::string& file, std::vector<ASCIIType> defs, bool showProgress = false,
                   const char* index = "0") {
    asciiTypeTable().definitions = std::move(defs);
    request = test::ReaderHarness::request(dir.path(), file, "ASCII");
    request[lr::SecurityName] = "ibm";
    request[lr::ListText2] = index;
    PriceSeries s;
    LoadFileASCII(request, s, showProgress);
    return s;
  }

  test::ReaderHarness h;
  test::TempFolder dir;
  LoadRequest request;
  std::vector<MessageRequest> messages;
  std::vector<float> progressAtMessage;  // the progress bar while each message was up

 private:
  MessageHandler oldHandler_;
};

using namespace ck;

// Bars fill slots 1 to closeUBound, slot 0 being spare, so three rows give 3. Prices are kept as
// integers times 10000, 1.55 as 15500, while volumes are not scaled.
TEST_F(AsciiReader, HeaderThenDateOpenHighLowCloseVolume) {
  dir.write("ibm.txt",
            "Date,Open,High,Low,Close,Volume\r\n"
            "20030115,1.5,1.6,1.4,1.55,1000\r\n"
            "20030116,1.55,1.7,1.5,1.65,1200\r\n"
            "20030117,1.65,1.66,1.6,1.62,900\r\n");
  const PriceSeries s = load("ibm.txt", {asciiDefinition({Date, Open, High, Low, Close, Volume}, 2)}, true);
  ASSERT_EQ(s.closeUBound(), 3);
  EXPECT_EQ(s.dates[1], dateSerial(2003, 1, 15));
  EXPECT_EQ(s.dates[3], dateSerial(2003, 1, 17));
  EXPECT_EQ(s.open[1], 15000);
  EXPECT_EQ(s.high[1], 16000);
  EXPECT_EQ(s.low[1], 14000);
  EXPECT_EQ(s.close[1], 15500);
  EXPECT_EQ(s.volume[1], 1000);
  EXPECT_EQ(s.close[3], 16200);
  EXPECT_EQ(s.volume[3], 900);
  // The progress bar counts every non-empty line, the header too.
  EXPECT_EQ(h.host().maxima, std::vector<float>{4});
  // A 0 to start, one step for each of the four lines, and a 0 that clears the bar.
  EXPECT_EQ(h.host().values, (std::vector<float>{0, 1, 2, 3, 4, 0}));
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(h.reports().empty());
}

// Date and time share one slot of dates. A date stored by plain assignment would wipe out the time
// read before it, which a.txt would show.
TEST_F(AsciiReader, TimeBeforeOrAfterDateGivesTheSameBars) {
  dir.write("a.txt", "0930,01/15/2003,10\r\n1600,01/15/2003,11\r\n");
  dir.write("b.txt", "01/15/2003,0930,10\r\n01/15/2003,1600,11\r\n");
  const DateTime day = dateSerial(2003, 1, 15);
  for (const auto& [file, def] : {std::pair{"a.txt", asciiDefinition({Time, Date, Close}, 1, 4, 1)},
                                  std::pair{"b.txt", asciiDefinition({Date, Time, Close}, 1, 4, 1)}}) {
    SCOPED_TRACE(file);
    const PriceSeries s = load(file, {def});
    ASSERT_EQ(s.closeUBound(), 2);
    EXPECT_EQ(s.dates[1], day + timeSerial(9, 30, 0));
    EXPECT_EQ(s.dates[2], day + timeSerial(16, 0, 0));
  }
}

TEST_F(AsciiReader, FractionPricesAndRoundedVolumes) {
  dir.write("f.txt",
            "030115\t3^32\t12.34567\t-5^16\t3^32\t12345.5\r\n"
            "030116\t4\t5\t3\t4^1\t12344.5\r\n"
            "030117\t4\t5\t3\t4\t1,500\r\n");
  const PriceSeries s = load("f.txt", {asciiDefinition({Date, Open, High, Low, Close, Volume}, 1, 0, 0, "2")});
  ASSERT_EQ(s.closeUBound(), 3);
  EXPECT_EQ(s.dates[1], dateSerial(2003, 1, 15));
  EXPECT_EQ(s.open[1], 35000);
  EXPECT_EQ(s.high[1], 123457);
  EXPECT_EQ(s.low[1], -47500);
  // A half rounds to the even number: 12345.5 goes up to 12346, but 12344.5 in the next row goes
  // down to 12344.
  EXPECT_EQ(s.volume[1], 12346);
  EXPECT_EQ(s.close[2], 40156);  // 4 + 1/64 = 4.015625
  EXPECT_EQ(s.volume[2], 12344);
  EXPECT_EQ(s.volume[3], 1);     // the comma ends the number
}

// A missing open takes the previous close; a missing high and low are then the larger and the
// smaller of open and close. Bar 3 opens at 12 and closes at 11, so its high is 12 and its low 11.
TEST_F(AsciiReader, MissingPricesAreFilledInAFinalPass) {
  dir.write("c.txt", "20030115,10\r\n20030116,12\r\n20030117,11\r\n");
  PriceSeries s = load("c.txt", {asciiDefinition({Date, Close})});
  ASSERT_EQ(s.closeUBound(), 3);
  // The first bar has no previous close: open and low stay 0, high = close.
  EXPECT_EQ(std::vector<int32_t>(s.open.begin() + 1, s.open.end()), (std::vector<int32_t>{0, 100000, 120000}));
  EXPECT_EQ(std::vector<int32_t>(s.high.begin() + 1, s.high.end()), (std::vector<int32_t>{100000, 120000, 120000}));
  EXPECT_EQ(std::vector<int32_t>(s.low.begin() + 1, s.low.end()), (std::vector<int32_t>{0, 100000, 110000}));

  dir.write("d.txt", "20030115,10,12,11\r\n");
  s = load("d.txt", {asciiDefinition({Date, Open, High, Close})});
  ASSERT_EQ(s.closeUBound(), 1);
  EXPECT_EQ(s.low[1], 100000);
}

// Blank lines must leave no gap in the arrays: the row of the 16th is the fourth line of the file
// but bar 2.
TEST_F(AsciiReader, BlankLinesAmongTheDataCostNoBars) {
  dir.write("g.txt", "Date,Close\r\n20030115,10\r\n\r\n20030116,11\r\n\r\n\r\n20030117,12\r\n\r\n");
  const PriceSeries s = load("g.txt", {asciiDefinition({Date, Close}, 2)});
  ASSERT_EQ(s.closeUBound(), 3);
  EXPECT_EQ(s.dates[2], dateSerial(2003, 1, 16));
  EXPECT_EQ(s.close[3], 120000);
}

// A bare line feed does not end a line for the reader, so such a file is first rewritten with
// CRLF, and its quotes are dropped in the same load. The second load reads the rewritten file and
// must find the same two bars.
TEST_F(AsciiReader, LineFeedAndQuotedFilesAreRewrittenOnceThenRead) {
  dir.write("lf.txt", "\"20030115\",\"10\"\n\"20030116\",\"11\"\n");
  const auto def = asciiDefinition({Date, Close});
  PriceSeries s = load("lf.txt", {def});
  ASSERT_EQ(s.closeUBound(), 2);
  EXPECT_EQ(s.close[2], 110000);
  EXPECT_EQ(readWholeFile(dir.path() + "lf.txt"), "20030115,10\r\n20030116,11\r\n");
  s = load("lf.txt", {def});
  EXPECT_EQ(s.closeUBound(), 2);
  EXPECT_TRUE(h.reports().empty());
}

// Each file has bare line feeds, so it would be rewritten if it were taken for a price file. The
// check of the first data row has to come before that, or a wrong definition would alter a file
// that has nothing to do with prices.
TEST_F(AsciiReader, AFileThatIsNoPriceFileOfItsDefinitionIsNeverRewrittenAndSaysSoOnce) {
  const auto dateClose = asciiDefinition({Date, Close});
  const auto full = asciiDefinition({Date, Time, Open, High, Low, Close, Volume}, 2);
  struct Case {
    const char* what;
    std::string bytes;
    ASCIIType def;
    std::string why;
  };
  // The message shows the row as it reads without quotes, cut to 40 characters and with ? for
  // control characters. The bytes with NULs need an explicit length, since a plain literal would
  // end at the first one. Under the full layout the row shown is the second line, because its data
  // start at row 2.
  const Case cases[] = {
      {"NUL bytes", std::string("\x7F" "ELF\x02\x01\x00\x00\n\x00\x10\n", 12), dateClose, "it is no text file"},
      {"a first row that is no date", "hello,world\nsecond line\n", dateClose,
       "its first data row, \"hello,world\", holds no date of the format yyyymmdd in column 1"},
      {"a price that is no number", "\"20030115\",\"ten\"\n", dateClose,
       "its first data row, \"20030115,ten\", holds no Close price in column 2"},
      {"a text under a full layout", "hello world\nthis is not a price file\nabc,def\n", full,
       "its first data row, \"this is not a price file\", holds no date of the format yyyymmdd in column 1"},
      {"dates without their prices", "20030115\n20030116\n",
       asciiDefinition({Date, Time, Open, High, Low, Close, Volume}),
       "its first data row, \"20030115\", holds no Open price in column 3"},
      {"a volume that is no number", "20030115,1,many\n", asciiDefinition({Date, Close, Volume}),
       "its first data row, \"20030115,1,many\", holds no volume in column 3"},
      {"a long row of control characters", std::string(50, '\x01') + "\n", dateClose,
       "its first data row, \"" + std::string(40, '?') + "...\", holds no date of the format yyyymmdd in column 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    // The load sets this global flag, so a value left from the case before would let the check
    // below pass by itself.
    LoadFailureShown() = false;
    dir.write("bin.txt", c.bytes);
    EXPECT_EQ(load("bin.txt", {c.def}, true).closeUBound(), 0);
    EXPECT_EQ(readWholeFile(dir.path() + "bin.txt"), c.bytes) << "left untouched";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "ASCII Load Error:");
    EXPECT_EQ(messages[0].text, "bin.txt could not be read as a price file of the ASCII definition for \"*.txt\" "
                                "files in /data: " + c.why + ". The file was left as it was.");
    EXPECT_EQ(progressAtMessage[0], 0.0f);
    EXPECT_TRUE(LoadFailureShown()) << "the Open dialog adds no message";
  }
  LoadFailureShown() = false;
  EXPECT_TRUE(h.reports().empty());
}

TEST_F(AsciiReader, LineFeedFilesInEveryDateFormatAreRewrittenThenRead) {
  struct Case {
    const char* text;
    int format;
  };
  const Case cases[] = {
      {"030115", 0},    {"011503", 1},      {"15.01.03", 2},      {"2003-01-15", 3},  {"1/15/2003", 4},
      {"15012003", 5},  {"15-Jan-03", 6},   {"15-Jan-2003", 7},   {"Jan 15 03", 8},   {"January 15 2003", 9},
      {"2003-01-15T09:30", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The first data row leaves its volume empty, which must not make the file fail the check made
    // before a rewrite.
    const std::string text = std::string("Date,Open,High,Low,Close,Volume\n") + c.text + ",1.5,1.6,1.4,1.55,\n" +
                             c.text + ",1.55,1.7,1.5,1.65,1200\n";
    dir.write("lf.txt", text);
    const PriceSeries s = load("lf.txt", {asciiDefinition({Date, Open, High, Low, Close, Volume}, 2, c.format)});
    ASSERT_EQ(s.closeUBound(), 2);
    EXPECT_EQ(s.dates[1], dateSerial(2003, 1, 15));
    EXPECT_EQ(s.close[1], 15500);
    EXPECT_EQ(s.volume[2], 1200);
    // The header has 31 characters, so its line feed stood at index 31 and moves to 32 once a
    // return is put before it.
    EXPECT_EQ(readWholeFile(dir.path() + "lf.txt").find('\n'), text.find('\n') + 1) << "rewritten with CRLF";
  }
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(h.reports().empty());
}

TEST_F(AsciiReader, EndDateStopsReadingUnlessABarCountIsGiven) {
  dir.write("e.txt", "20030110,1\r\n20030111,2\r\n20030112,3\r\n20030113,4\r\n20030114,5\r\n");
  const auto def = asciiDefinition({Date, Close});
  asciiTypeTable().definitions = {def};
  // With a bar count of 0 the end date of 10 January ends the reading, though the rows of the 11th
  // and 12th still come in. With a bar count of 100 the end date has no effect and all five rows
  // are read.
  for (const auto& [bars, expected] : {std::pair{"0", 3}, std::pair{"100", 5}}) {
    SCOPED_TRACE(bars);
    request = test::ReaderHarness::request(dir.path(), "e.txt", "ASCII");
    request[lr::ListText2] = "0";
    request[lr::BarsToLoad] = bars;
    request[lr::LastDate] = "10 Jan 2003";
    PriceSeries s;
    LoadFileASCII(request, s, false);
    EXPECT_EQ(s.closeUBound(), expected);
    EXPECT_TRUE(request[lr::LastDate].isDate());
  }
}

TEST_F(AsciiReader, BadInputGivesTheEmptySeries) {
  // Prices are 32-bit integers in ten-thousandths: 2147483647 / 10000 gives the 214748 of the
  // text, and a price of 300000 would need 3000000000.
  const char* const overflow =
      "An overflow error has occurred. This is usually caused by inputing values greater than the maximum of "
      "214748. Please check the values in your ASCII file as it may contain corrupted data.";
  struct Case {
    const char* name;
    const char* text;
    ASCIIType def;
    const char* messageTitle;  // or nullptr
    const char* messageText;
    bool reported;
  };
  // Bad dates and numbers are told by a message, an unusable layout or time by a report, while a
  // file without data rows says nothing. In the cases with a good first row, that bar must be
  // thrown away too.
  const Case cases[] = {
      {"unknown month-name date", "05-Jan-03,1\r\n32-Foo-03,2\r\n", asciiDefinition({Date, Close}, 1, 6),
       "ASCII File Date Format Error", "Date of unknown format. File: ibm  Row: 2  Date: 32-Foo-03", false},
      {"price above the range", "20030115,300000\r\n", asciiDefinition({Date, Close}), "ASCII Load Error:",
       overflow, false},
      {"price beyond any number", "20030115,1\r\n20030116,1E400\r\n", asciiDefinition({Date, Close}),
       "ASCII Load Error:", overflow, false},
      {"volume beyond any number", "20030115,1,1e999\r\n", asciiDefinition({Date, Close, Volume}),
       "ASCII Load Error:", overflow, false},
      {"empty file", "", asciiDefinition({Date, Close}), nullptr, nullptr, false},
      {"only blank lines", "\r\n\r\n", asciiDefinition({Date, Close}), nullptr, nullptr, false},
      {"header only", "Date,Close\r\n", asciiDefinition({Date, Close}, 2), nullptr, nullptr, false},
      {"start row beyond the data", "20030115,1\r\n", asciiDefinition({Date, Close}, 50), nullptr, nullptr, false},
      {"layout field that is no number", "20030115,1\r\n", [] {
         // asciiDefinition takes the start row as an int, so an empty field has to be set
         // afterwards.
         auto d = asciiDefinition({Date, Close});
         d[adf::StartRow] = "";
         return d;
       }(),
       nullptr, nullptr, true},
      {"time too short", "20030115,930,1\r\n", asciiDefinition({Date, Time, Close}), nullptr, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    // Reports pile up over the cases, so each case checks the growth and not the total.
    const size_t reportsBefore = h.reports().size();
    dir.write("bad.txt", c.text);
    const PriceSeries s = load("bad.txt", {c.def}, true);
    EXPECT_EQ(s.closeUBound(), 0);
    EXPECT_EQ(s.dates.size(), 1u);
    if (c.messageTitle) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].title, c.messageTitle);
      EXPECT_EQ(messages[0].text, c.messageText);
    } else {
      EXPECT_TRUE(messages.empty());
    }
    EXPECT_EQ(h.reports().size(), reportsBefore + (c.reported ? 1 : 0));
    EXPECT_EQ(h.host().progressValue(), 0.0f);
  }
}

TEST_F(AsciiReader, MissingFileOrDefinitionIsReported) {
  dir.write("ok.txt", "20030115,1\r\n");
  // Index 1 points past a table of one definition, which raises error 9; the missing file further
  // down raises 53.
  PriceSeries s = load("ok.txt", {asciiDefinition({Date, Close})}, false, "1");
  EXPECT_EQ(s.closeUBound(), 0);
  s = load("gone.txt", {asciiDefinition({Date, Close})});
  EXPECT_EQ(s.closeUBound(), 0);
  const auto reports = h.reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("frmLoadWindow: LoadFileASCII"), std::string::npos);
  EXPECT_NE(reports[0].find("Error: 9 "), std::string::npos);
  EXPECT_NE(reports[1].find("Error: 53 "), std::string::npos);
}

TEST_F(AsciiReader, AFileThatMayNotBeReadIsAnAccessErrorAsForKRFiles) {
  dir.write("locked.txt", "20030115,1\r\n");
  dir.write("LOCKED.PRO", test::krDaily(3));
  PriceSeries ascii, kr;
  {
    test::UnreadableFile locked(dir, "locked.txt");
    // An account that may read everything cannot be shut out, so the test is skipped there. Each
    // lock lives in its own block and ends before the checks.
    if (!locked.available()) GTEST_SKIP() << "no file here can be shut to this test";
    ascii = load("locked.txt", {asciiDefinition({Date, Close})});
  }
  {
    test::UnreadableFile locked(dir, "LOCKED.PRO");
    LoadRequest r = test::ReaderHarness::request(dir.path(), "LOCKED.PRO");
    LoadFileKR(r, kr, false);
  }
  EXPECT_EQ(ascii.closeUBound(), 0);
  EXPECT_EQ(kr.closeUBound(), 0);
  const auto reports = h.reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(test::ReportCapture::names(reports[0], "frmLoadWindow: LoadFileASCII", err::PathFileAccess));
  EXPECT_TRUE(test::ReportCapture::names(reports[1], "frmLoadWindow: LoadFileKR", err::PathFileAccess));
}

TEST_F(AsciiReader, AFileThatCannotBeRewrittenStaysAsItWas) {
  std::string text;
  for (int i = 0; i < 500; ++i) text += "20030115,1.5\n";
  dir.write("lf.txt", text);
  PriceSeries s;
  {
    // 500 lines of 13 bytes make 6500, and 7000 once rewritten, so a limit of 1024 stops the write
    // part way. The limit holds for the whole process, hence the narrow block.
    test::FileSizeLimit limit(1024);
    s = load("lf.txt", {asciiDefinition({Date, Close})});
  }
  EXPECT_EQ(s.closeUBound(), 0);
  EXPECT_EQ(readWholeFile(dir.path() + "lf.txt"), text);
  const auto reports = h.reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("frmLoadWindow: LoadFileASCII"), std::string::npos);
  EXPECT_NE(reports[0].find("Error: 75 "), std::string::npos);
}

TEST_F(AsciiReader, LinesWrittenWhileLoadingWaitForTheNextLoad) {
  const std::string lines = "20030115,1\r\n20030116,2\r\n";
  dir.write("w.txt", lines);
  h.onYield = [&] {
    // Two lines take yields 1 and 2 to count, so yield 3 is the first of the reading pass. The
    // file has four lines by then, but the load keeps to the two it counted.
    if (h.yields == 3) dir.write("w.txt", lines + "20030117,3\r\n20030118,4\r\n");  // while reading
  };
  const PriceSeries s = load("w.txt", {asciiDefinition({Date, Close})});
  ASSERT_EQ(s.closeUBound(), 2);
  EXPECT_EQ(s.close[2], 20000);
}

// The exact number of yields shows that the load stops at the very yield that set the flag. An
// abort is no error, so neither a message nor a report follows.
TEST_F(AsciiReader, AbortInEitherPassEmptiesTheSeries) {
  dir.write("a.txt", "20030115,1\r\n20030116,2\r\n20030117,3\r\n");
  for (int abortAt : {2, 5}) {  // yields 1-3 count the lines, 4-6 read them
    SCOPED_TRACE(abortAt);
    h.yields = 0;
    h.onYield = [&] {
      if (h.yields == abortAt) AbortLoading() = true;
    };
    const PriceSeries s = load("a.txt", {asciiDefinition({Date, Close})});
    EXPECT_EQ(s.closeUBound(), 0);
    EXPECT_EQ(h.yields, abortAt);
    AbortLoading() = false;
  }
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(h.reports().empty());
}

// The bad price is in the last row, so the bar is well under way when the error comes, and it must
// be back at 0 before the message box opens.
TEST_F(AsciiReader, TheOverflowMessageComesAfterTheProgressBarIsCleared) {
  dir.write("o.txt", "20030115,1\r\n20030116,2\r\n20030117,300000\r\n");
  const PriceSeries s = load("o.txt", {asciiDefinition({Date, Close})}, true);
  EXPECT_EQ(s.closeUBound(), 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "ASCII Load Error:");
  EXPECT_EQ(progressAtMessage[0], 0.0f);
}

// The loader may leave out progress values that do not move a bar of so many steps, but after each
// line the bar must stand where it would with all rows given. Of the 1000 lines every tenth is
// blank, which leaves 900 rows.
TEST_F(AsciiReader, ABarOfFewStepsShowsAfterEveryLineWhatEveryRowGivenShows) {
  std::string text;
  for (int l = 1; l <= 1000; ++l) text += l % 10 == 0 ? "\r\n" : "20030115," + std::to_string(l) + "\r\n";
  dir.write("p.txt", text);
  for (const int steps : {3, 7, 10000}) {
    SCOPED_TRACE(steps);
    h.host().steps = steps;
    h.host().values.clear();
    h.host().maxima.clear();
    std::vector<int64_t> shown;
    auto position = [&](float value) {
      // Rounds to the nearest step: with 3 steps and 900 rows, row 149 still shows 0, while row
      // 150 gives 0.5, which rounds up to 1.
      return std::llround(steps * static_cast<double>(value) / h.host().maxima.at(0));
    };
    h.onYield = [&] {
      // No maximum is set while the lines are being counted, so those yields are passed over.
      if (!h.host().maxima.empty()) shown.push_back(position(h.host().progressValue()));
    };
    const PriceSeries s = load("p.txt", {asciiDefinition({Date, Close})}, true);
    // The hook holds references to locals of this round, so it has to go before they do.
    h.onYield = nullptr;
    ASSERT_EQ(s.closeUBound(), 900);
    ASSERT_EQ(h.host().maxima, std::vector<float>{900});
    std::vector<int64_t> expected;
    int row = 0;
    for (int l = 1; l <= 1000; ++l) {
      if (l % 10 != 0) ++row;
      expected.push_back(position(static_cast<float>(row)));
    }
    EXPECT_EQ(shown, expected);
    // Values are left out, the first row and the end are not.
    EXPECT_LE(h.host().values.size(), steps < 900 ? 20u : 902u);
    EXPECT_EQ(h.host().values.at(1), 1.0f);
    EXPECT_EQ(h.host().values.back(), 0.0f);
  }
}

// A long file read quietly (no progress, no yield) is read in parts at
// once; the bars and the messages must be those of a read with progress
// shown, row by row. The file spans more than one of the reader's blocks,
// with blank lines, lines ending in a return alone, zero prices (repaired)
// and a header; the cases put the start row, the end date, a date of
// unknown format and a price out of range deep inside it.
TEST_F(AsciiReader, LongQuietReadsInPartsGiveWhatRowByRowReadsGive) {
  constexpr int kLines = 150000;
  // Digit dates "yyyymmdd", or month-name dates "dd-Mmm-yy" when one of
  // them is to be of unknown format.
  const auto text = [](int badDateAt, int overflowAt) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string t = "Date,Open,High,Low,Close,Volume\r\n";
    for (int i = 0; i < kLines; ++i) {
      // One day per row from 1700 on, so the dates rise and 1 January 1900 lies some 73,000 rows
      // in.
      const DateParts d = dateParts(dateSerial(1700, 1, 1) + i);
      const int p = i == overflowAt ? 300000 : 2000 + i % 997;
      char date[16], line[96];
      if (badDateAt < 0) std::snprintf(date, sizeof date, "%04d%02d%02d", d.year, d.month, d.day);
      else std::snprintf(date, sizeof date, "%02d-%s-%02d", d.day, kMonths[d.month - 1], d.year % 100);
      std::snprintf(line, sizeof line, "%s,%d.%02d,%d.5,%d.25,%d,%d", i == badDateAt ? "32-Foo-03" : date, p,
                    i % 100, p + 1, p - 1, i % 13 == 4 ? 0 : p, 100 + i % 5000);
      t += line;
      // The periods 7, 13 and 1000 share no factor, so lone returns, zero closes and blank lines
      // meet in changing combinations along the file.
      t += i % 7 == 3 ? "\r" : "\r\n";
      if (i % 1000 == 500) t += "\r\n";
    }
    return t;
  };
  struct Case {
    const char* name;
    int startRow;
    const char* lastDate;  // or empty
    int badDateAt, overflowAt;
  };
  const Case cases[] = {
      {"whole file", 2, "", -1, -1},
      {"start row and end date deep in the file", 5000, "1 Jan 1900", -1, -1},
      {"a date of unknown format", 2, "", 120000, -1},
      {"a price out of range", 2, "", -1, 110000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.write("long.txt", text(c.badDateAt, c.overflowAt));
    const ASCIIType def =
        asciiDefinition({Date, Open, High, Low, Close, Volume}, c.startRow, c.badDateAt < 0 ? 3 : 6);
    PriceSeries loaded[2];
    std::vector<MessageRequest> said[2];
    // Round 0 shows progress and gives the reference; round 1 is the quiet read.
    for (int quiet = 0; quiet < 2; ++quiet) {
      messages.clear();
      asciiTypeTable().definitions = {def};
      request = test::ReaderHarness::request(dir.path(), "long.txt", "ASCII");
      request[lr::SecurityName] = "ibm";
      request[lr::ListText2] = "0";
      if (*c.lastDate) request[lr::LastDate] = c.lastDate;
      // A quiet read needs both progress off and no yield hook. installYield hands back the hook
      // it replaces, which is put back after the load for the next case.
      const std::function<void()> harnessYield = quiet ? installYield({}) : std::function<void()>{};
      LoadFileASCII(request, loaded[quiet], !quiet);
      if (quiet) installYield(harnessYield);
      said[quiet] = messages;
    }
    EXPECT_TRUE(test::sameBars(loaded[1], loaded[0]));
    ASSERT_EQ(said[1].size(), said[0].size());
    for (size_t m = 0; m < said[0].size(); ++m) {
      EXPECT_EQ(said[1][m].title, said[0][m].title);
      EXPECT_EQ(said[1][m].text, said[0][m].text);
    }
    // Two empty series would be equal too, so the cases without an error must load enough bars: at
    // least 150000 from row 2, and over 1000 for the one cut at both ends. The others must have
    // shown exactly one message.
    if (c.badDateAt < 0 && c.overflowAt < 0) EXPECT_GT(loaded[0].closeUBound(), c.startRow > 2 ? 1000 : kLines - 1);
    else EXPECT_EQ(said[0].size(), 1u);
  }
}

}  // namespace
}  // namespace hv
