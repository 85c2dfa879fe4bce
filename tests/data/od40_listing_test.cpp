/*
 * Checks the listing that GetDirOD40 obtains from an external companion program, replaced here by
 * small shell scripts. The companion reports its status and entry count in an ini file and writes
 * the securities as fixed-width lines. The lister waits for the status, then the count, then the
 * end of the work, and only then reads the lines into the table. Each wait has its own limit in
 * companionTimings(), and the failure cases stop the sequence at successive points.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "catalog_fixture.h"
#include "data/listers.h"
#include "platform/settings_store.h"
#include "readers/fake_companion.h"
#include "readers/vandrel_companion.h"

namespace hv {
namespace {

using std::chrono::milliseconds;
using test::FakeCompanion;

class Od40ListingTest : public test::CatalogTest {};

// The text must not be longer than width: the subtraction is unsigned and would wrap to a huge
// length.
std::string pad(const std::string& s, size_t width) { return s + std::string(width - s.size(), ' '); }
// One line of the companion's list.
std::string omgLine(const std::string& name, const std::string& symbol, const std::string& first = "",
                    const std::string& last = "") {
  // The name fills 31 columns and the symbol 16, so the first date starts at offset 47 and the
  // last follows it after two blanks. The line end is kept as backslash text for the script to
  // turn into bytes.
  return pad(name, 31) + pad(symbol, 16) + first + (last.empty() ? "" : "  " + last) + "\\r\\n";
}
std::string listed(const std::string& entries) {
  return "[General]\\r\\nStatus=Finished\\r\\nMaxEntries=" + entries + "\\r\\n";
}

TEST_F(Od40ListingTest, TheCatalogListsTheCompanionsSecuritiesWithTheirDates) {
  FakeCompanion c;
  c.install(FakeCompanion::writes("~MASTER.OMG",
                                  omgLine("Acme Corp", "ACME", "01/02/95", "12/31/24") +
                                      omgLine("", "ZZZ", "03/01/01", "1925-3-2"),
                                  listed("2")));
  dir.write("Master.Omg", "x");
  SaveSetting("File", "ODM Version", "40");
  RetrieveDateRange() = true;
  std::string folder = dir.path().substr(0, dir.path().size() - 1);
  DirectoryTable table;
  LoadDIR(folder, table);

  // "/d" is passed only when dates are wanted; the next test runs without it. The folder goes out
  // without the slash that LoadDIR appended.
  EXPECT_EQ(c.arguments(), (std::vector<std::string>{"/m", "/d", "/p", folder.substr(0, folder.size() - 1)}));
  ASSERT_EQ(table.ubound(), 2);
  EXPECT_EQ(row(table, 1), "Acme Corp|||ACME|02-Jan-1995|31-Dec-2024|" + dir.path() + "|OD40|||");
  // An empty name gets a substitute text, "03/01/01" is read month first, and the year 1925
  // becomes 2025.
  EXPECT_EQ(row(table, 2), "No Name Available|||ZZZ|01-Mar-2001|02-Mar-2025|" + dir.path() + "|OD40|||");
  EXPECT_NE(std::find(statusTexts(1).begin(), statusTexts(1).end(), " Loading Omega Datamanager v4.0 File List"),
            statusTexts(1).end());
  EXPECT_TRUE(catalog->calls.empty());  // a version was chosen: no dialog
  EXPECT_TRUE(c.messages.empty());
  EXPECT_EQ(reportCount(), 0u);
}

TEST_F(Od40ListingTest, WithoutDatesTheDateColumnsStayEmpty) {
  FakeCompanion c;
  // The list holds dates even though none were asked for, so the empty columns show that the
  // lister ignores them.
  c.install(FakeCompanion::writes("~master.omg", omgLine("Acme Corp", "ACME", "01/02/95", "12/31/24"), listed("1")));
  std::string folder = dir.path();
  DirectoryTable table;
  int32_t count = 0;
  GetDirOD40(folder, table, count);
  EXPECT_EQ(c.arguments(), (std::vector<std::string>{"/m", "/p", folder.substr(0, folder.size() - 1)}));
  ASSERT_EQ(count, 1);
  EXPECT_EQ(row(table, 1), "Acme Corp|||ACME|||" + dir.path() + "|OD40|||");
  EXPECT_EQ(host->values.back(), 1.0f);  // the progress stays at the count
}

TEST_F(Od40ListingTest, FailuresEndTheListingAsEachSays) {
  const std::string warning = "Warning:|" + od40InitFailureText();
  const std::string statusOnly = "printf '[General]\\nStatus=1\\n' > Vandrel.ini";
  const std::string running = "printf '[General]\\nStatus=1\\nMaxEntries=2\\n' > Vandrel.ini";
  struct Case {
    const char* what;
    std::string body;  // empty: no companion
    std::vector<std::string> messages;
    int32_t count = 0;
  };
  // Expected messages read as title|text. Rows read before a failure are kept: with three entries
  // announced and one line written, the second read meets the end of the file, giving error 62 and
  // a count of 1. Two billion announced entries must end the same way, so the announced number
  // cannot be used to size the table up front. A companion that finishes or exits without a list
  // produces no message at all.
  const std::vector<Case> cases = {
      {"absent", "", {"|File not found (53)."}},
      {"never writes a status", "exit 0", {"|Vandrel did not start as expected!", warning}},
      {"never announces its count", statusOnly, {warning}},
      {"finishes without a list", "printf '[General]\\nStatus=Finished\\n' > Vandrel.ini", {}},
      {"ends without finishing", running, {}},
      {"works past the limit", running + "; exec sleep 3", {warning}},
      {"announces no number", "printf '[General]\\nStatus=Finished\\nMaxEntries=many\\n' > Vandrel.ini",
       {"|" + std::string(standardErrorText(380)) + " (380)."}},
      {"writes no list", "printf '[General]\\nStatus=Finished\\nMaxEntries=1\\n' > Vandrel.ini",
       {"|File not found (53)."}},
      {"writes fewer lines", FakeCompanion::writes("~MASTER.OMG", omgLine("A", "A", "01/02/95", "12/31/24"), listed("3")),
       {"|" + std::string(standardErrorText(62)) + " (62)."}, 1},
      {"announces two billion", FakeCompanion::writes("~MASTER.OMG", omgLine("A", "A", "01/02/95", "12/31/24"), listed("2000000000")),
       {"|" + std::string(standardErrorText(62)) + " (62)."}, 1},
      {"writes no date",
       FakeCompanion::writes("~MASTER.OMG", omgLine("A", "A", "01/02/95", "12/31/24") + omgLine("B", "B", "soon"),
                             listed("2")),
       {"Load Error|An unexpected value was found when attempting to load directory information in TradeStation "
        "version 4 format. You may wish to select Tradestation version 3 format, and try again. (See the Tools "
        "menu.)"},
       1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    FakeCompanion c;
    // Short limits keep the waiting cases quick, and the script that sleeps for 3 seconds still
    // far outlasts the 600 ms it is followed for.
    companionTimings().startWait = milliseconds(400);
    companionTimings().entriesWait = milliseconds(400);
    companionTimings().followLimit = milliseconds(600);
    if (!k.body.empty()) c.install(k.body);
    RetrieveDateRange() = true;
    std::string folder = dir.path();
    DirectoryTable table;
    int32_t count = 0;
    GetDirOD40(folder, table, count);
    EXPECT_EQ(count, k.count);
    EXPECT_EQ(c.messages, k.messages);
    if (k.count) {
      EXPECT_EQ(table.at(1, dircol::Format), "OD40");
    }
    // After a failure the progress goes back to 0, even when a row was kept; after a complete
    // listing it stays at the count.
    EXPECT_EQ(host->values.back(), 0.0f);
    EXPECT_EQ(reportCount(), 0u);
  }
}

TEST_F(Od40ListingTest, WaitingForTheCountShowsEachLookInTheFrameStatusBar) {
  FakeCompanion c;
  companionTimings().entriesWait = milliseconds(300);
  // The status appears at once but the count never does, so the lister keeps looking until the 300
  // ms are over.
  c.install("printf '[General]\\nStatus=1\\n' > Vandrel.ini");
  std::string folder = dir.path();
  DirectoryTable table;
  int32_t count = 0;
  GetDirOD40(folder, table, count);
  ASSERT_GE(catalog->frameStatus.size(), 3u);
  EXPECT_EQ(catalog->frameStatus[0], "2:1");
  EXPECT_EQ(catalog->frameStatus[1], "2:2");
  // The last entry has nothing after the colon: the look number is wiped once the wait ends.
  EXPECT_EQ(catalog->frameStatus.back(), "2:");
}

}  // namespace
}  // namespace hv
