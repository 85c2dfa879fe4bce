/*
 * Checks LoadFileOD40, which gets its bars from a separate program: it starts the companion with a
 * folder and a symbol, waits for a status and a bar count in Vandrel.ini, then reads the bars from
 * ~data.omg. FakeCompanion plays that program with a shell script, so a test chooses what is
 * written and when the script ends. A failed load must leave the series empty, with a message, an
 * error report or neither, depending on the step that failed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "fake_companion.h"
#include "reader_harness.h"
#include "readers/readers.h"
#include "readers/vandrel_companion.h"

namespace hv {
namespace {

using std::chrono::milliseconds;
using test::FakeCompanion;
using test::ReaderHarness;

// The doubled backslashes keep the line ends as escapes in this text, to be expanded when the file
// is written. The count is left off so that a test can add its own.
const std::string kFinished = "[General]\\r\\nStatus=Finished\\r\\n[Data]\\r\\nMaxEntries=";

LoadRequest od40Request(const std::string& folder, const std::string& symbol) {
  LoadRequest r = ReaderHarness::request(folder, "", "OD40");
  r[lr::Symbol] = symbol;
  return r;
}

TEST(Od40Reader, ReadsTheCompanionsBarsAndPassesFolderAndSymbolAsArguments) {
  ReaderHarness h;
  FakeCompanion c;
  // Three lines in three spellings: a four-digit year ended by CR LF, blanks and a quoted price
  // ended by LF alone, and a month name with no line end. Volume is scaled by 10000 like the
  // prices, so 3 becomes 30000 and 214748.3647 the largest 32-bit value.
  c.install(FakeCompanion::writes("~data.omg",
                                  "01/15/1925,1.5,2.25,1.25,2,3\\r\\n"
                                  " 01/16/25 , \"1.75\" ,2.5,1.5,2.125,0.0001\\n"
                                  "Jan 17 2025,2,3,1,2.5,214748.3647",
                                  kFinished + "3"));
  // Blanks, a semicolon and shell syntax in the folder and the symbol reach
  // the companion unchanged, each as one argument.
  const std::string folder = c.dir.path() + "data; $(touch x) 'q'";
  LoadRequest r = od40Request(folder, "A B;`id`");
  // Starting from a value other than 0 shows that the reader itself sets it to 0.
  r[lr::NonDecimal] = "8";
  PriceSeries s;
  LoadFileOD40(r, s, true);

  EXPECT_EQ(c.arguments(), (std::vector<std::string>{"/c", "/p", folder + "/", "/f", "A B;`id`"}));
  ASSERT_EQ(s.closeUBound(), 3);
  EXPECT_EQ(s.dates[1], dateSerial(2025, 1, 15));  // 1925 widened again with the pivot 30
  EXPECT_EQ(s.dates[2], dateSerial(2025, 1, 16));
  EXPECT_EQ(s.dates[3], dateSerial(2025, 1, 17));
  EXPECT_EQ((std::vector<int32_t>{s.open[1], s.high[1], s.low[1], s.close[1], s.volume[1]}),
            (std::vector<int32_t>{15000, 22500, 12500, 20000, 30000}));
  EXPECT_EQ(s.open[2], 17500);
  EXPECT_EQ(s.volume[2], 1);
  EXPECT_EQ(s.volume[3], 2147483647);
  EXPECT_EQ(CStr(r[lr::NonDecimal]), "0");
  EXPECT_TRUE(c.messages.empty());
  EXPECT_TRUE(h.reports().empty());
  EXPECT_EQ(h.host().maxima.back(), 3.0f);
  EXPECT_EQ(h.host().values.back(), 0.0f);
  // The companion was asked afresh: the keys were cleared before it ran.
  EXPECT_NE(c.ini().find("MaxEntries=3"), std::string::npos);
}

TEST(Od40Reader, MoreEntriesAnnouncedThanLinesWrittenGivesTheBarsRead) {
  for (const char* announced : {"5", "2000000000"}) {
    SCOPED_TRACE(announced);
    ReaderHarness h;
    FakeCompanion c;
    c.install(FakeCompanion::writes("~DATA.OMG", "01/02/2024,1,1,1,1,1\\r\\n01/03/2024,2,2,2,2,2\\r\\n",
                                    kFinished + announced));
    LoadRequest r = od40Request(c.dir.path(), "XYZ");
    PriceSeries s;
    LoadFileOD40(r, s, false);
    ASSERT_EQ(s.closeUBound(), 2);
    EXPECT_EQ(s.dates[2], dateSerial(2024, 1, 3));
    // Slot 0 holds no bar, so two bars need three places.
    EXPECT_LE(s.dates.capacity(), 3u) << "sized by the lines written, not by the count announced";
    EXPECT_TRUE(h.reports().empty());
  }
}

// Every way the companion can fail ends with the empty series and the
// documented messages, each once.
TEST(Od40Reader, CompanionFailuresEndTheLoadWithTheirOwnMessages) {
  const std::string warning = "Warning:|" + od40InitFailureText();
  struct Case {
    const char* what;
    const char* body;  // nullptr: no companion at all
    std::vector<std::string> messages;
    int reportedError = 0;
    bool abortOnYield = false;
  };
  // A status without a count runs out entriesWait. With a count but no Finished, it matters
  // whether the script still runs: once it has ended the load stops quietly, otherwise followLimit
  // ends it with the warning. exec puts the sleep in the script's own process, so stopping that
  // process leaves no sleeper behind.
  const std::vector<Case> cases = {
      {"absent", nullptr, {"|Vandrel did not start!", warning}},
      {"never writes a status", "exit 0", {"|Vandrel did not start as expected!", warning}},
      {"never announces its count", "printf '[General]\\nStatus=1\\n' > Vandrel.ini", {warning}},
      {"announces no bars", "printf '[General]\\nStatus=Finished\\n[Data]\\nMaxEntries=0\\n' > Vandrel.ini",
       {"|Data is not available for this security."}},
      {"ends without finishing", "printf '[General]\\nStatus=1\\n[Data]\\nMaxEntries=2\\n' > Vandrel.ini", {}},
      {"works past the limit", "printf '[General]\\nStatus=1\\n[Data]\\nMaxEntries=2\\n' > Vandrel.ini; exec sleep 3",
       {warning}},
      {"stopped by the user", "printf '[General]\\nStatus=1\\n[Data]\\nMaxEntries=2\\n' > Vandrel.ini; exec sleep 3",
       {}, 0, true},
      {"writes no date", "printf 'soon,1,1,1,1,1\\n' > ~data.omg; printf '[General]\\nStatus=Finished\\n[Data]\\nMaxEntries=1\\n' > Vandrel.ini",
       {}, 13},
      {"writes no output file", "printf '[General]\\nStatus=Finished\\n[Data]\\nMaxEntries=1\\n' > Vandrel.ini", {}, 53},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ReaderHarness h;
    FakeCompanion c;
    // Short waits keep a companion that does not answer from holding up the run; followLimit must
    // stay below the 3 seconds the scripts sleep.
    companionTimings().startWait = milliseconds(400);
    companionTimings().entriesWait = milliseconds(400);
    companionTimings().followLimit = milliseconds(600);
    if (k.body) c.install(k.body);
    if (k.abortOnYield) h.onYield = [] { AbortLoading() = true; };
    LoadRequest r = od40Request(c.dir.path(), "XYZ");
    PriceSeries s;
    // Old bars are put in first, so an empty series afterwards shows that the reader dropped them.
    s.resize(4);
    LoadFileOD40(r, s, true);
    EXPECT_EQ(s.closeUBound(), 0);
    EXPECT_EQ(c.messages, k.messages);
    if (k.reportedError)
      EXPECT_TRUE(h.reportedOnce("frmLoadWindow: LoadFileOD40", k.reportedError));
    else
      EXPECT_TRUE(h.reports().empty());
  }
}

}  // namespace
}  // namespace hv
