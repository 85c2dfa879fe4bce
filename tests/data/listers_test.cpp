/*
 * Runs the listers of single products over small data files written for the test and compares the
 * rows they put in a DirectoryTable, each joined into one string. Most tests go through
 * ListerTest::list, which sets the global date switch, starts with a fresh table and leaves it
 * filled for checks of single cells. Many list the same files with and without dates, since the
 * date range has to be read out of the data files. Messages, reports and progress values gathered
 * by the fixture show whether a bad file stayed silent. The ReadAhead test needs no folder and
 * checks only how reads on several threads are handed back in order.
 */
#include "data/listers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "catalog_fixture.h"
#include "data/lister_support.h"
#include "readers/ascii_fixtures.h"

namespace hv {
namespace {

using test::ByteWriter;
using test::CatalogTest;

// A row reads as eleven fields split by "|": name, type, expiry, symbol, start date, end date,
// folder, format, file name, unit and, for ASCII, the index of the definition that matched. Fields
// a product does not supply stay empty, so "IBM|||IBM|||" is a row with neither type, expiry nor
// dates.
class ListerTest : public CatalogTest {
 protected:
  // Lists dir with the lister; the rows 1..count.
  std::vector<std::string> list(ListerFn lister, bool dates) {
    // The switch is global and keeps its value after the call, so it is set on every listing
    // rather than once per test.
    RetrieveDateRange() = dates;
    // Folder, table and count start afresh because the lister gets these same variables and a test
    // may list several times. After a second call the table holds only the second listing.
    folder = dir.path();
    table = DirectoryTable();
    count = 0;
    lister(folder, table, count);
    std::vector<std::string> rows;
    for (int r = 1; r <= count; ++r) rows.push_back(row(table, r));
    return rows;
  }
  std::string folder;
  DirectoryTable table;
  int32_t count = 0;
};

// ---- KR, Bridge, ITS, TechTools -----------------------------------------

// Files read ahead of the rows: each is read once, by a thread or by the
// caller while it waits, and each take gives its own file's facts or
// failure, in the listing's order.
TEST(ReadAhead, EachFileIsReadOnceAndTakenInOrderWithItsOwnFailure) {
  // Of the 300 files, six are slow (7, 57, ... 257) and eight fail (5, 42, ... 264). No file is
  // both, so each failure comes without a delay of its own.
  constexpr size_t kFiles = 300;
  std::vector<std::atomic<int>> reads(kFiles);
  // The callback may run on several threads at once, hence the atomic counters. It counts before
  // it sleeps or throws, so a failed read is counted as well.
  listing::ReadAhead<size_t> ahead(kFiles, [&](size_t k) {
    ++reads[k];
    if (k % 50 == 7) std::this_thread::sleep_for(std::chrono::milliseconds(2));  // a slow file
    if (k % 37 == 5) throw std::runtime_error("file " + std::to_string(k));
    return k * 2;
  });
  // Takes run strictly upwards, as a lister fills its rows. A slow file such as 7 must hold up its
  // own take without shifting the results of those after it.
  for (size_t k = 0; k < kFiles; ++k) {
    if (k % 37 == 5) {
      // The exception thrown while reading file k has to come out of take(k) in the caller, not
      // out of a neighbour's take.
      EXPECT_THROW(ahead.take(k), std::runtime_error) << k;
    } else {
      EXPECT_EQ(ahead.take(k), k * 2);
    }
  }
  // Exactly one read per file, the failing ones included: a failure is not tried again, and a
  // caller that waits does not repeat a thread's work.
  for (size_t k = 0; k < kFiles; ++k) EXPECT_EQ(reads[k].load(), 1) << k;
}

TEST_F(ListerTest, KRRowsAndDatesFromTheFirstAndLastRecord) {
  // A record takes 26 bytes and day 6210 is 01-Jan-2000, so the last of the 100 records holds day
  // 6309, which is 09-Apr-2000 because February 2000 has 29 days.
  std::vector<int16_t> days(100);
  for (int i = 0; i < 100; ++i) days[static_cast<size_t>(i)] = static_cast<int16_t>(6210 + i);  // from 01-Jan-2000
  dir.write("ibm.pro", test::krFile(days));  // 2600 bytes: records at 0 and 2574
  dir.write("one.pro", test::krFile({6210}));
  const std::string f = dir.path();
  EXPECT_EQ(list(GetDirKR, true), (std::vector<std::string>{
                                      "IBM|||IBM|01-Jan-2000|09-Apr-2000|" + f + "|KR|IBM.PRO||",
                                      "ONE|||ONE|01-Jan-2000|01-Jan-2000|" + f + "|KR|ONE.PRO||"}));
  // Two files give one maximum of 2, then the values 1 and 2 and a final 0 that resets the
  // display. This is checked before the next listing, which has progress of its own.
  EXPECT_EQ(host->maxima, std::vector<float>{2});
  EXPECT_EQ(host->values, (std::vector<float>{1, 2, 0}));
  EXPECT_EQ(list(GetDirKR, false)[0], "IBM|||IBM|||" + f + "|KR|IBM.PRO||");
  dir.write("de.krv", test::krFile({6210}));
  EXPECT_EQ(list(GetDirBR, false), std::vector<std::string>{"DE|||DE|||" + f + "|BR|DE.KRV||"});
}

// The two files lie on either side of the limit: 1000 bytes give dates, 999 bytes give a row
// without them. Day 29220 is 01-Jan-2000, and 365 days later is 31-Dec-2000 in that leap year. The
// name keeps the case of the file while the extension is listed as "ITS".
TEST_F(ListerTest, ITSDatesFromTheHeaderOfFilesLongerThan999Bytes) {
  dir.write("msft.its", test::itsFile(29220.0f, 29585, 1000));
  dir.write("Short.ITS", test::itsFile(29220.0f, 29585, 999));
  const std::string f = dir.path();
  EXPECT_EQ(list(GetDirITS, true), (std::vector<std::string>{
                                       "msft||||01-Jan-2000|31-Dec-2000|" + f + "|ITS|msft.ITS||",
                                       "Short||||||" + f + "|ITS|Short.ITS||"}));
  EXPECT_EQ(list(GetDirITS, false)[0], "msft||||||" + f + "|ITS|msft.ITS||");
}

// Day 36526 is 01-Jan-2000 and 36530 is 05-Jan-2000; the bar between them plays no part. A file
// too short for one bar still gets its row, only without dates.
TEST_F(ListerTest, TechToolsDatesFromTheFirstBarAndTheLastRecord) {
  dir.write("ibm.ttd", test::ttFile({36526, 36527, 36530}));
  dir.write("one.ttd", test::ttFile({36526}));  // 32 bytes: one bar
  dir.write("tiny.ttd", "ab");                  // no bar at all
  const std::string f = dir.path();
  EXPECT_EQ(list(GetDirTT, true), (std::vector<std::string>{
                                      "IBM|||IBM|01-Jan-2000|05-Jan-2000|" + f + "|TT|IBM.ttd||",
                                      "ONE|||ONE|01-Jan-2000|01-Jan-2000|" + f + "|TT|ONE.ttd||",
                                      "TINY|||TINY|||" + f + "|TT|TINY.ttd||"}));
  EXPECT_EQ(list(GetDirTT, false)[0], "IBM|||IBM|||" + f + "|TT|IBM.ttd||");
}

// ---- Telescan -------------------------------------------------------------

TEST_F(ListerTest, TelescanNameSymbolAndDates) {
  // The symbol is ACM although the file is called acme, so name and symbol come from the contents,
  // and dates on or off makes no difference to them.
  dir.write("acme.hqt", test::telescanFile("ACME CORP", "ACM", {"01/04/99", "03/15/00", "06/30/00"}));
  const std::string f = dir.path();
  EXPECT_EQ(list(GetDirTelScan, true),
            std::vector<std::string>{"ACME CORP|||ACM|04-Jan-1999|30-Jun-2000|" + f + "|TS|ACME.hqt||"});
  EXPECT_EQ(list(GetDirTelScan, false), std::vector<std::string>{"ACME CORP|||ACM|||" + f + "|TS|ACME.hqt||"});
}

// Both bad files are left out even with dates off, because without the report layout there is no
// name or symbol to list. The good files before and after them keep their order, and no message
// appears.
TEST_F(ListerTest, ATelescanFileWithoutTheReportLayoutIsLeftOutAlone) {
  dir.write("a.hqt", test::telescanFile("ALPHA", "ALP", {"01/04/99"}));
  dir.write("b.hqt", "a short file");
  dir.write("c.hqt", std::string(9000, 'x'));  // no "Result Data"
  dir.write("d.hqt", test::telescanFile("DELTA", "DEL", {"02/01/99"}));
  for (bool dates : {false, true}) {
    SCOPED_TRACE(dates);
    const std::vector<std::string> rows = list(GetDirTelScan, dates);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(column(table, dircol::Symbol).front(), "ALP");
    EXPECT_EQ(table.at(2, dircol::Symbol), "DEL");
    EXPECT_TRUE(messages.empty());
  }
}

TEST_F(ListerTest, TelescanDatesOfLongFilesComeFromTheirHeadAndEnd) {
  // The table header beyond the first chunk read, and a long table whose
  // last row is far from the first.
  std::vector<std::string> rows(3000, "05/05/99");
  // The 2998 rows in between all say 05/05/99, so a date taken from anywhere but the two ends
  // would show up as 05-May-1999.
  rows.front() = "01/04/99";
  // A two-digit year of 29 is read as 2029, while 99 in the first row is read as 1999.
  rows.back() = "12/31/29";
  dir.write("long.hqt", test::telescanFile("LONG", "LNG", rows, 70000));
  const std::vector<std::string> listed = list(GetDirTelScan, true);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(table.at(1, dircol::StartDate), "04-Jan-1999");
  EXPECT_EQ(table.at(1, dircol::EndDate), "31-Dec-2029");
}

// ---- CSI --------------------------------------------------------------------

std::string csiIndex() {
  // An entry's place in the index names its data file, and a passed-over entry still uses up its
  // place: the third is skipped, yet T-BOND stays F004.DTA. Entry code 9999 ends the index, so the
  // entry after it is not listed. The name with a control character inside is cut there to "ABC".
  return test::csiEntry({.name = "INTL BUSINESS MACH", .longSymbol = "IBM"}) +
         test::csiEntry({.name = std::string("ABC\x01XYZ"), .shortSymbol = "AB", .selector = 'c'}) +
         test::csiEntry({.name = "PASSED OVER", .status = '1'}) +
         test::csiEntry({.name = "T-BOND", .type = 'F', .expiry1 = "03", .expiry2 = "99", .unit = "-4",
                         .longSymbol = "US"}) +
         test::csiEntry({.name = "END", .entryCode = 9999}) + test::csiEntry({.name = "AFTER THE END"});
}

TEST_F(ListerTest, CSIEntriesWithTheirPositionsAndDates) {
  dir.write("QMASTER", csiIndex());
  // The date number is the years since 1900 followed by month and day: 990104 is 04-Jan-1999 and
  // 1000630 is 30-Jun-2000.
  dir.write("F001.DTA", test::csiData({990104.0f, 990105.0f, 1000630.0f}));
  // Written in lower case on purpose: the lister asks for F002.DTA and must find it all the same.
  dir.write("f002.dta", test::csiData({10629.0f}));  // 2001: a five-digit date number
  dir.write("F004.DTA", test::csiData({}));           // header only: no dates
  const std::string f = dir.path();
  EXPECT_EQ(list(GetDirCSI, true),
            (std::vector<std::string>{
                "INTL BUSINESS MACH|S|  /  |IBM   |04-Jan-1999|30-Jun-2000|" + f + "|CSI|F001.DTA| 2|",
                "ABC|S|  /  |AB|29-Jun-2001|29-Jun-2001|" + f + "|CSI|F002.DTA| 2|",
                "T-BOND|F|03/99|US    |||" + f + "|CSI|F004.DTA|-4|"}));
  EXPECT_EQ(list(GetDirCSI, false)[0], "INTL BUSINESS MACH|S|  /  |IBM   |||" + f + "|CSI|F001.DTA| 2|");
}

// One such name empties the whole listing, the good entry before it included, whereas a control
// character further on merely cuts the name short. No message is shown, and the progress value
// still goes back to 0.
TEST_F(ListerTest, CSIListingFailsOnANameThatStartsWithAControlCharacter) {
  // The literal is in two parts because B, A and D are hex digits and would otherwise be read as
  // part of the \x01 escape.
  dir.write("QMASTER", test::csiEntry({}) + test::csiEntry({.name = std::string("\x01" "BAD")}));
  EXPECT_TRUE(list(GetDirCSI, false).empty());
  EXPECT_TRUE(table.isEmpty());
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(host->values.back(), 0.0f);
}

// ---- TeleChart 2000 ---------------------------------------------------------

TEST_F(ListerTest, TC2000RowsFromBasenameAndTheLetterFolders) {
  namespace fs = std::filesystem;
  // The first line announces the six symbols that follow. MSFTLONGER is cut to eight characters,
  // and GONE is left out because it has no file. The sub-folder is named by the symbol's first
  // letter, in whichever case it has on disk.
  dir.write("BASENAME", "6\r\nIBM\r\nMSFTLONGER\r\nGONE\r\nBLANK\r\n../etc\r\nAA\r\n");
  for (const char* sub : {"i", "M", "B", "A"}) fs::create_directory(dir.path() + sub);
  dir.write("i/IBM.NDX", test::ndxFile("INTL BUSINESS MACHINE", {990104.0f, 990105.0f, 10629.0f}));
  // The explicit length keeps the leading NUL, which a plain C string would end at. A name that
  // starts with NUL is listed as " <no description>", but one made up of blanks, as in BLANK,
  // drops the row.
  dir.write("M/MSFTLONG.NDX", test::ndxFile(std::string("\0rest", 5), {}));
  dir.write("B/BLANK.NDX", test::ndxFile(std::string(22, ' '), {990104.0f}));
  dir.write("A/AA.NDX", test::ndxFile("ALCOA", {990104.0f}));
  const std::string f = dir.path();
  // The name field is 22 characters wide and its NUL padding stays in the row: 21 letters and one
  // NUL here, five and 17 for ALCOA.
  const std::string ibm = "INTL BUSINESS MACHINE" + std::string(1, '\0');
  EXPECT_EQ(list(GetDirTC2000, true),
            (std::vector<std::string>{
                ibm + "|||IBM|04-Jan-1999|29-Jun-2001|" + f + "i/|TC|IBM.NDX||",
                " <no description>|||MSFTLONG|||" + f + "M/|TC|MSFTLONG.NDX||",
                // A symbol that would leave the folder: listed, never opened.
                " <no description>|||../ETC|||" + f + "./|TC|../etc.NDX||",
                "ALCOA" + std::string(17, '\0') + "|||AA|04-Jan-1999|04-Jan-1999|" + f + "A/|TC|AA.NDX||"}));
  EXPECT_TRUE(messages.empty());
}

TEST_F(ListerTest, TC2000IndexShorterThanItAnnouncesShowsTheErrorAndListsNothing) {
  std::filesystem::create_directory(dir.path() + "I");
  dir.write("I/IBM.NDX", test::ndxFile("IBM", {}));
  // The second count is absurdly large to show that the lister does not make room or loop for what
  // the index announces; it has to stop at the end of the file within the time limit below.
  for (const char* basename : {"3\r\nIBM\r\n", "2000000000\r\nIBM\r\n"}) {
    SCOPED_TRACE(basename);
    dir.write("BASENAME", basename);
    messages.clear();
    const auto start = std::chrono::steady_clock::now();
    // IBM itself has a good file, yet it is not listed either: an index that breaks off gives no
    // partial result.
    EXPECT_TRUE(list(GetDirTC2000, false).empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(table.isEmpty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Input past end of file (62).");
  }
}

// ---- AIQ --------------------------------------------------------------------

TEST_F(ListerTest, AIQEntriesWithoutABarFileAreDroppedOnlyWithDates) {
  std::string index;
  for (int i = 1; i <= 10; ++i) {
    const std::string sym = "S" + std::to_string(i);
    index += test::aiqRecord(sym, "Name " + sym);
    // Only S3 lacks its file. Day 1 is 01-Jan-1980, which makes 7306 01-Jan-2000, and S1 ends one
    // day later.
    if (i != 3) dir.write(sym + ".DTA", test::aiqRecord(sym, "", "1", 7306, 7306 + i));
  }
  dir.write("TicList.Dat", index);
  std::vector<std::string> rows = list(GetDirAIQ, true);
  ASSERT_EQ(rows.size(), 9u);
  // S4 moves up into the third row, so a dropped entry leaves no gap. Without dates the files are
  // not needed and S3 is back in that place.
  EXPECT_EQ(column(table, dircol::Symbol)[2], "S4");
  EXPECT_EQ(row(table, 1), "Name S1|||S1|01-Jan-2000|02-Jan-2000|" + dir.path() + "|AIQ|S1.DTA||");
  EXPECT_EQ(list(GetDirAIQ, false).size(), 10u);
  EXPECT_EQ(row(table, 3), "Name S3|||S3|||" + dir.path() + "|AIQ|S3.DTA||");
}

TEST_F(ListerTest, AIQFieldsAndSignValues) {
  // 35 characters fill the name field and eight the symbol, so neither may be cut nor run into its
  // neighbour.
  const std::string fullName(35, 'N');
  dir.write("TicList.Dat", test::aiqRecord("NEG", "Negative") + test::aiqRecord("TEXT", "Text sign") +
                               test::aiqRecord("ABCDEFGH", fullName) + test::aiqRecord("", "No symbol") +
                               test::aiqRecord("NONAME", std::string("\0tail", 5)) +
                               test::aiqRecord("../x", "Leaves the folder"));
  // All the records with bars here hold day 1 for both dates. The sign "-1" moves just the start,
  // 221 days back to 25-May-1979; a sign that is text or empty leaves it at 01-Jan-1980.
  dir.write("NEG.DTA", test::aiqRecord("NEG", "", "-1", 1, 1));
  dir.write("TEXT.DTA", test::aiqRecord("TEXT", "", "abc", 1, 1));
  // An empty file is not a missing one: its entry stays in the list without dates.
  dir.write("ABCDEFGH.DTA", "");  // empty: no dates
  dir.write(".DTA", test::aiqRecord("", "", "", 1, 1));
  dir.write("NONAME.DTA", test::aiqRecord("NONAME", "", "", 1, 1));
  ASSERT_EQ(list(GetDirAIQ, true).size(), 6u);
  const std::string f = dir.path();
  EXPECT_EQ(row(table, 1), "Negative|||NEG|25-May-1979|01-Jan-1980|" + f + "|AIQ|NEG.DTA||");
  EXPECT_EQ(row(table, 2), "Text sign|||TEXT|01-Jan-1980|01-Jan-1980|" + f + "|AIQ|TEXT.DTA||");
  EXPECT_EQ(row(table, 3), fullName + "|||ABCDEFGH|||" + f + "|AIQ|ABCDEFGH.DTA||");
  EXPECT_EQ(row(table, 4), "No symbol||||01-Jan-1980|01-Jan-1980|" + f + "|AIQ|.DTA||");
  // The name keeps its leading NUL and is filled up with NULs to 35 characters; no substitute text
  // is put in, unlike in the TeleChart listing.
  EXPECT_EQ(table.at(5, dircol::Security), std::string("\0tail", 5) + std::string(30, '\0'));
  // No such file was written, yet the row stays, without dates, while an ordinary entry without
  // its file is dropped.
  EXPECT_EQ(row(table, 6), "Leaves the folder|||../x|||" + f + "|AIQ|../x.DTA||");
}

// 99999 is a number but exceeds 32767, the largest 16-bit value. Unlike the text "abc", which
// counts as no sign, it gives up the whole listing, with neither message nor report.
TEST_F(ListerTest, AIQSignOutsideSixteenBitsEndsTheListingSilently) {
  dir.write("TicList.Dat", test::aiqRecord("IBM", "Intl"));
  dir.write("IBM.DTA", test::aiqRecord("IBM", "", "99999", 1, 1));
  EXPECT_TRUE(list(GetDirAIQ, true).empty());
  EXPECT_TRUE(table.isEmpty());
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(reportCount(), 0u);
}

// ---- ASCII ------------------------------------------------------------------

ASCIIType asciiDef(const std::string& folder, const char* extension, const char* subFolders = "0") {
  // The sub-folder flag is passed as text because definitions store it so, which lets a test hand
  // in a flag that is no number.
  ASCIIType d = test::asciiDefinition({1, 6});
  d[adf::Extension] = extension;
  d[adf::Folder] = folder;
  d[adf::IncludeSubFolders] = subFolders;
  return d;
}

TEST_F(ListerTest, ASCIIDefinitionsApplyToTheirFolderAndBelow) {
  namespace fs = std::filesystem;
  for (const char* sub : {"DATA/US", "DATAX"}) fs::create_directories(dir.path() + sub);
  // Each folder gets a matching file, so the answer depends on the definition's folder and flag
  // alone.
  for (const char* sub : {"DATA/", "DATA/US/", "DATAX/"}) dir.write(std::string(sub) + "a.txt", "");
  struct Case {
    const char* defFolder;
    const char* flag;
    const char* listed;
    bool present;
  };
  // Folders compare without regard to case and with or without a closing "/". DATAX begins with
  // the same letters as DATA but is not below it, so the comparison must stop at a whole folder
  // name.
  const Case cases[] = {
      {"data", "1", "DATA/US", true}, {"data/", "1", "DATA", true}, {"DATA", "1", "DATAX", false},
      {"DATA", "0", "DATA", true},    {"DATA", "0", "DATA/US", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.defFolder) + " " + c.flag + " " + c.listed);
    asciiTypeTable().definitions = {asciiDef(dir.path() + c.defFolder, "txt", c.flag)};
    std::string f = dir.path() + c.listed;
    EXPECT_EQ(ExistASCII(f), c.present);
    // The closing "/" is added even when the answer is no.
    EXPECT_EQ(f, dir.path() + c.listed + "/");
  }
}

TEST_F(ListerTest, ASCIIRowsPerFileAndDefinition) {
  dir.write("ibm.prices.txt", "20000103,1\r\n20000105,1\r\n");
  dir.write("b.tst", "19990104,1\r\n");
  dir.write("c.csv", "");
  // ibm.prices.txt matches both "txt" and "t?t" and is therefore listed once for each, with index
  // 0 and index 1. Rows follow the definitions first and the file names second; the last two
  // definitions add nothing, for want of a matching file or folder. The name ends at the first
  // dot.
  asciiTypeTable().definitions = {asciiDef(dir.path(), "txt"), asciiDef(dir.path(), "t?t"),
                                  asciiDef(dir.path(), "prn"), asciiDef(dir.path() + "other", "txt")};
  const std::string f = dir.path();
  EXPECT_EQ(list(GetDirASCII, true), (std::vector<std::string>{
                                         "ibm||||03-Jan-2000|05-Jan-2000|" + f + "|ASCII|ibm.prices.txt||0",
                                         "b||||04-Jan-1999|04-Jan-1999|" + f + "|ASCII|b.tst||1",
                                         "ibm||||03-Jan-2000|05-Jan-2000|" + f + "|ASCII|ibm.prices.txt||1"}));
  EXPECT_EQ(table.ubound(), 3);
  EXPECT_EQ(host->maxima, std::vector<float>{3});
  EXPECT_EQ(list(GetDirASCII, false)[0], "ibm||||||" + f + "|ASCII|ibm.prices.txt||0");
}

// The definition with the flag "x" is passed over in silence, and the next one keeps its own index
// 1 instead of moving up to 0.
TEST_F(ListerTest, ASCIIDefinitionWithASubFolderFlagThatIsNoNumberHidesNoOther) {
  dir.write("a.txt", "");
  dir.write("b.csv", "20000103,1\r\n");
  asciiTypeTable().definitions = {asciiDef(dir.path(), "txt", "x"), asciiDef(dir.path(), "csv")};
  std::string f = dir.path();
  EXPECT_TRUE(ExistASCII(f));
  EXPECT_EQ(list(GetDirASCII, false), std::vector<std::string>{"b||||||" + f + "|ASCII|b.csv||1"});
  EXPECT_EQ(reportCount(), 0u);
  EXPECT_TRUE(messages.empty());
}

TEST_F(ListerTest, EmptyOrUnreadableASCIIFilesAreListedWithEmptyDates) {
  dir.write("a.txt", "");
  dir.write("b.txt", "20000103,1\r\n20000105,2\r\n");
  // Texts whose date columns hold no dates: no 30 November 1999 for them.
  dir.write("c.txt", "hello world\r\nthis is not a price file\r\nabc,def\r\n");
  // The start of a PNG image. The length of 20 is given because the bytes contain NULs that would
  // otherwise end the string.
  dir.write("d.txt", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01\0", 20));
  asciiTypeTable().definitions = {asciiDef(dir.path(), "txt")};
  const std::string f = dir.path();
  EXPECT_EQ(list(GetDirASCII, true), (std::vector<std::string>{"a||||||" + f + "|ASCII|a.txt||0",
                                                               "b||||03-Jan-2000|05-Jan-2000|" + f + "|ASCII|b.txt||0",
                                                               "c||||||" + f + "|ASCII|c.txt||0",
                                                               "d||||||" + f + "|ASCII|d.txt||0"}));
  EXPECT_EQ(reportCount(), 0u);
  EXPECT_TRUE(messages.empty());
}

// ---- Files cut short or unreadable -----------------------------------------

TEST_F(ListerTest, EndDatesComeFromTheLastWholeRecord) {
  // A collector appending to the files: each ends in part of a record.
  std::vector<int16_t> days(10);
  // Ten records and five stray bytes make 265 bytes. The last whole record starts at 234 and holds
  // day 6219, 10-Jan-2000; reading the final 26 bytes instead would start inside a record and take
  // in the stray ones.
  for (int i = 0; i < 10; ++i) days[static_cast<size_t>(i)] = static_cast<int16_t>(6210 + i);
  dir.write("ibm.pro", test::krFile(days) + std::string("\x7F\x7F\x7F\x7F\x7F", 5));
  dir.write("ibm.ttd", test::ttFile({36526, 36527, 36530}) + "\x01\x02\x03");
  const std::string f = dir.path();
  EXPECT_EQ(list(GetDirKR, true),
            std::vector<std::string>{"IBM|||IBM|01-Jan-2000|10-Jan-2000|" + f + "|KR|IBM.PRO||"});
  EXPECT_EQ(list(GetDirTT, true),
            std::vector<std::string>{"IBM|||IBM|01-Jan-2000|05-Jan-2000|" + f + "|TT|IBM.ttd||"});
}

TEST_F(ListerTest, CSIEntriesListTheRecordsTheirFilesHoldAndAMissingFileHidesNoOther) {
  dir.write("QMASTER", csiIndex());
  // Announces five records more than it holds.
  std::string f001 = test::csiData({990104.0f, 990105.0f, 1000630.0f});
  // Bytes 4 to 7 come from a file built with seven dates, while this one holds three. The end date
  // must still be that of the last record present, 30-Jun-2000.
  f001.replace(4, 4, test::csiData(std::vector<float>(7, 990104.0f)).substr(4, 4));
  dir.write("F001.DTA", f001);
  // F002.DTA is missing; F004.DTA holds its header only.
  dir.write("F004.DTA", test::csiData({}));
  const std::string f = dir.path();
  EXPECT_EQ(list(GetDirCSI, true),
            (std::vector<std::string>{
                "INTL BUSINESS MACH|S|  /  |IBM   |04-Jan-1999|30-Jun-2000|" + f + "|CSI|F001.DTA| 2|",
                "T-BOND|F|03/99|US    |||" + f + "|CSI|F004.DTA|-4|"}));
  // Just the missing F002.DTA counts as unreadable; a file with its header alone was read and
  // merely has no dates.
  EXPECT_EQ(listing::unreadableFiles(), 1);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(reportCount(), 0u);
}

TEST_F(ListerTest, TheStatusLineCountsTheFilesThatCouldNotBeRead) {
  dir.write("QMASTER", csiIndex());
  dir.write("F001.DTA", test::csiData({990104.0f}));
  dir.write("F004.DTA", test::csiData({}));
  RetrieveDateRange() = true;
  std::string f = dir.path();
  DirectoryTable t;
  // Goes through LoadDIR instead of list because the status line is written there, not by the
  // single lister.
  LoadDIR(f, t);
  EXPECT_EQ(t.ubound(), 2);
  ASSERT_FALSE(statusTexts(2).empty());
  EXPECT_EQ(statusTexts(2).back(), " File List contains 2 entries (1 file could not be read)");
  EXPECT_EQ(reportCount(), 0u);
}

}  // namespace
}  // namespace hv
