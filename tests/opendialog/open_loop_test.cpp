#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "base/paths.h"
#include "base/variant.h"
#include "data/fake_chart.h"
#include "opendialog/list_files.h"
#include "opendialog/open_dialog_state.h"
#include "opendialog/open_loop.h"
#include "open_dialog_fixture.h"
#include "platform/yield.h"
#include "platform/program_folder.h"
#include "readers/load_host.h"
#include "signals/broker_format.h"
#include "signals/combined_summary.h"

namespace hv {
namespace {

// A load flow whose securities have the numbers of bars given by name
// (missing names load nothing); the hook runs inside a load, where the user
// may press a button.
class FakeFlow : public LoadFlow {
 public:
  std::map<std::string, int> bars;
  std::function<void(const std::string&)> duringLoad;
  std::vector<std::string> charts;
  int busyYields = 0;  // yields during which another load still runs
  // Makes the new chart window (none without it).
  std::function<std::weak_ptr<ChartApi>(const std::string&)> onChart;

  void loadFile(LoadRequest& request, PriceSeries& series) override {
    const std::string name = CStr(request[lr::SecurityName]);
    if (duringLoad) duringLoad(name);
    auto it = bars.find(name);
    series.resize(it == bars.end() ? 0 : it->second);
  }
  void selectData(LoadRequest&, PriceSeries&) override {}
  std::weak_ptr<ChartApi> createNewChart(const LoadRequest& request, const PriceSeries&) override {
    charts.push_back(CStr(request[lr::SecurityName]));
    return onChart ? onChart(charts.back()) : std::weak_ptr<ChartApi>();
  }
  bool loadInProgress() override { return busyYields > 0; }
};

class FakeHost : public OpenDialogHost {
 public:
  SecurityGrid g;
  LoadOptions options;
  bool enabled = true;
  bool abortShown = false;
  int closes = 0;
  SecurityGrid& grid() override { return g; }
  LoadOptions loadOptions() override { return options; }
  std::string drivePath() override { return "/"; }
  std::string dirPath() override { return "/data"; }
  void setControlsEnabled(bool e) override { enabled = e; }
  void showAbortCaption(bool a) override { abortShown = a; }
  void setProgressToZero() override {}
  void closeDialog() override { ++closes; }
};

class OpenLoopTest : public test::OpenDialogTest {
 protected:
  void SetUp() override {
    OpenDialogTest::SetUp();
    AbortLoading() = false;
    LoadingInProgress = 0;
    oldYield_ = installYield([this] {
      if (flow.busyYields > 0) --flow.busyYields;
    });
  }
  void TearDown() override {
    AbortLoading() = false;  // a test that aborts leaves no abort behind
    installYield(std::move(oldYield_));
    AbortLoading() = false;  // the readers of later tests in this program poll it
    OpenDialogTest::TearDown();
  }
  // Rows A, B, C (highlighted as marks says) with the bars of each.
  void rows(const std::string& marks, int a, int b, int c) {
    std::vector<GridRow> rs;
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) rs.push_back(test::gridRow(names[i], "KR", "", marks[static_cast<size_t>(i)] == 'X' ? "-1" : "0"));
    host.g.setRows(rs);
    flow.bars = {{"A", a}, {"B", b}, {"C", c}};
  }
  std::vector<std::string> recentNames() {
    std::vector<ListFileEntry> e;
    ReadListFile(listFilePath("RL"), e);
    std::vector<std::string> out;
    for (const auto& x : e) out.push_back(x.field(1));
    return out;
  }

  FakeHost host;
  FakeFlow flow;
  OpenController open{host, flow};

 private:
  std::function<void()> oldYield_;
};

TEST_F(OpenLoopTest, OpensEveryHighlightedRowAndClosesAfterASuccessfulLastRow) {
  rows("XXX", 400, 0, 50);
  open.BtnOpen_Click();
  EXPECT_EQ(flow.charts, (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(titles(), std::vector<std::string>{"Load Error"});
  EXPECT_EQ(messages[0].text, "B appears to be either corrupted or deleted from this folder.");
  EXPECT_EQ(host.closes, 1);
  EXPECT_TRUE(host.enabled);
  EXPECT_FALSE(host.abortShown);
  EXPECT_EQ(recentNames(), (std::vector<std::string>{"C", "B", "A"}));  // failed rows too
  EXPECT_EQ(GetSetting("File", "DirPath"), "/data");
}

TEST_F(OpenLoopTest, ALoadThatSaidWhyItFailedGetsNoSecondMessage) {
  rows("XXX", 0, 0, 400);
  flow.duringLoad = [](const std::string& name) {
    if (name == "A") LoadFailureShown() = true;  // the reader's own message was shown
  };
  open.BtnOpen_Click();
  EXPECT_EQ(titles(), std::vector<std::string>{"Load Error"});
  EXPECT_EQ(messages[0].text, "B appears to be either corrupted or deleted from this folder.");
  LoadFailureShown() = false;
}

TEST_F(OpenLoopTest, AFailedLastRowOrASingleBarKeepsTheDialogOpen) {
  rows("X.X", 400, 0, 1);
  open.BtnOpen_Click();
  EXPECT_EQ(flow.charts, std::vector<std::string>{"A"});
  EXPECT_EQ(titles(), std::vector<std::string>{"Load Error"});
  EXPECT_EQ(host.closes, 0);
}

TEST_F(OpenLoopTest, NothingHighlightedWarnsAndLeavesTheRecentListAlone) {
  rows("...", 400, 400, 400);
  open.BtnOpen_Click();
  EXPECT_EQ(titles(), std::vector<std::string>{"Warning:"});
  EXPECT_EQ(messages[0].text, "Cannot load. No file selected.");
  EXPECT_FALSE(fileExists(folder.path() + "RL.txt"));
  EXPECT_EQ(host.closes, 0);

  host.options.option = loadoption::DateRange;  // start after end: only the date message
  host.options.startDate = 2;
  host.options.endDate = 1;
  open.BtnOpen_Click();
  EXPECT_EQ(titles(), (std::vector<std::string>{"Warning:", "Load Error:"}));
}

TEST_F(OpenLoopTest, AbortDuringTheSecondRowStopsTheLoop) {
  rows("XXX", 400, 400, 400);
  flow.duringLoad = [&](const std::string& name) {
    if (name != "B") return;
    EXPECT_TRUE(host.abortShown);
    EXPECT_FALSE(host.enabled);
    open.BtnOpen_Click();  // Enter or a double click meanwhile starts nothing
    open.BtnExit_Click();  // Abort
  };
  open.BtnOpen_Click();
  EXPECT_EQ(flow.charts, std::vector<std::string>{"A"});
  EXPECT_EQ(titles(), std::vector<std::string>{"Abort"});
  EXPECT_EQ(messages[0].text, "Loading of 'B' has been aborted.");
  EXPECT_EQ(host.closes, 0);
  EXPECT_FALSE(host.abortShown);
  EXPECT_TRUE(AbortLoading());
}

TEST_F(OpenLoopTest, ClosingDuringALoadWaitsForTheLoopToEnd) {
  rows("XX.", 400, 400, 0);
  flow.duringLoad = [&](const std::string& name) {
    if (name != "A") return;
    open.BtnExit_Click();  // Abort
    open.BtnExit_Click();  // Done: the close waits
    EXPECT_FALSE(open.requestClose());  // the window's X button too
    EXPECT_EQ(host.closes, 0);
  };
  open.BtnOpen_Click();
  EXPECT_TRUE(flow.charts.empty());
  EXPECT_EQ(host.closes, 1);
  EXPECT_TRUE(open.requestClose());
}

TEST_F(OpenLoopTest, ARowWaitsForARunningLoadInsteadOfFailing) {
  rows("X..", 400, 0, 0);
  flow.busyYields = 3;
  open.BtnOpen_Click();
  EXPECT_EQ(flow.charts, std::vector<std::string>{"A"});
  EXPECT_TRUE(messages.empty());
}

TEST_F(OpenLoopTest, DoneAndAbortDuringTheSubFolderSearch) {
  rows("X..", 400, 0, 0);
  open.beginRun();  // the search runs as the dialog's window runs it
  LoadingInProgress = 1;
  SearchAbortRequested = 0;
  open.BtnOpen_Click();  // opens nothing while the search runs
  EXPECT_TRUE(flow.charts.empty());
  EXPECT_TRUE(host.abortShown);
  open.BtnExit_Click();
  EXPECT_EQ(SearchAbortRequested, 1);
  EXPECT_FALSE(host.abortShown);
  EXPECT_TRUE(AbortLoading());
  open.BtnExit_Click();  // "&Done" while the search runs: stop it, show Abort
  EXPECT_TRUE(host.abortShown);
  EXPECT_EQ(host.closes, 0);
  LoadingInProgress = 0;
  open.endRun();
  EXPECT_EQ(host.closes, 0);
}


// --- The batch commands --------------------------------------------------------------

// The broker window: holds the plain text a chart's summary put there and
// gives it back formatted.
class FakeSummaryWindow : public SummaryWindow {
 public:
  std::string text;
  bool visible = false;
  bool flag = false;
  std::vector<RichTextDocument> shown;
  void setShownFlag(bool on) override { flag = on; }
  void hide() override { visible = false; }
  RichTextDocument document() override {
    BrokerTextBox box;
    sys_OV_PlaceFormatBrokerWindowText(box, text, {}, false);
    return box.document("Tahoma", 8);
  }
  void showCombined(const RichTextDocument& doc) override {
    shown.push_back(doc);
    visible = true;
  }
};

// A chart window of a batch: prints as told and puts its own summary into
// the broker window.
class BatchChart : public testing::FakeChart {
 public:
  BatchChart(std::string n, FakeSummaryWindow& w) : name(std::move(n)), window(w) {}
  bool Sys_PrintDLG() override {
    calls.push_back("Sys_PrintDLG");
    return prints;
  }
  bool Sys_OV_Print() override {
    calls.push_back("Sys_OV_Print");
    if (duringPrint) duringPrint();
    return prints;
  }
  void Launch_InitBrokerWindow() override {
    calls.push_back("Launch_InitBrokerWindow");
    if (failBrokerWindow) raise(err::InvalidCall);
    window.visible = true;
  }
  std::string GetCurrentBrokerWindow() override {
    if (summary.empty()) return {};  // the build failed: the window keeps its text
    window.text = summary;
    return summary;
  }
  void closeChart() override {
    calls.push_back("closeChart");
    closed = !stuck;
  }

  std::string name;
  FakeSummaryWindow& window;
  std::string summary;
  bool prints = true;
  bool failBrokerWindow = false;
  bool stuck = false;  // never closes
  std::function<void()> duringPrint;
};

class BatchTest : public OpenLoopTest {
 protected:
  void SetUp() override {
    OpenLoopTest::SetUp();
    flow.onChart = [this](const std::string& name) -> std::weak_ptr<ChartApi> {
      newChart(name);
      return charts.back();
    };
    // The frame, disabled behind the dialog, activates no new chart: the
    // chart open first stays the active one.
    oldActive_ = installActiveChartLookup([this]() -> std::shared_ptr<ChartApi> {
      for (const auto& c : charts)
        if (!c->closed) return c;
      return nullptr;
    });
    open.setChartCloseWait(std::chrono::milliseconds(20));
  }
  void TearDown() override {
    installActiveChartLookup(std::move(oldActive_));
    OpenLoopTest::TearDown();
  }
  BatchChart& newChart(const std::string& name) {
    auto c = std::make_shared<BatchChart>(name, window);
    c->summary = "Summary of " + name + " \r\n\r\n";
    if (setUpChart) setUpChart(*c);
    charts.push_back(c);
    return *c;
  }
  // Rows named by names (highlighted where marks has an X), each loading
  // 400 bars but those named in missing.
  void namedRows(const std::string& names, const std::string& marks, const std::string& missing = "") {
    std::vector<GridRow> rs;
    flow.bars.clear();
    for (size_t i = 0; i < names.size(); ++i) {
      const std::string n(1, names[i]);
      rs.push_back(test::gridRow(n, "KR", "", marks[i] == 'X' ? "-1" : "0"));
      if (missing.find(names[i]) == std::string::npos) flow.bars[n] = 400;
    }
    host.g.setRows(rs);
  }
  std::vector<std::string> callsOf(const std::string& name) const {
    for (const auto& c : charts)
      if (c->name == name) return c->calls;
    return {};
  }
  std::vector<std::string> batchCalls(const std::string& name) const {
    std::vector<std::string> out;
    for (const std::string& c : callsOf(name))
      if (c != "InitChartData" && c != "DrawChartFirstTime" && c != "InitializeTimers" && c != "InitComplete")
        out.push_back(c);
    return out;
  }
  std::string lastMessage() const { return messages.empty() ? "" : messages.back().title + ": " + messages.back().text; }

  FakeSummaryWindow window;
  std::vector<std::shared_ptr<BatchChart>> charts;  // in the order they opened
  std::function<void(BatchChart&)> setUpChart;

 private:
  ActiveChartFn oldActive_;
};

using Calls = std::vector<std::string>;

TEST_F(BatchTest, PrintCountsWhatPrintedAndClosesEveryChartItOpened) {
  struct Case {
    const char* marks;    // rows A to E
    const char* missing;  // files that load nothing
    const char* refuses;  // charts whose print answers false
    const char* message;
    Calls opened;
  };
  const Case cases[] = {
      {".....", "", "", "Print Warning: No securites were printed.", {}},
      {".X...", "", "", "Printing Complete: The selected security has been printed.", {"B"}},
      {"X.XX.", "", "", "Printing Complete: The 3 selected securites have been printed.", {"A", "C", "D"}},
      // a missing file adds nothing; a chart that fails to print (it showed
      // its error) is not counted, is still closed, and ends the batch: E
      // is not opened
      {"XXXXX", "B", "D", "Printing Complete: The 2 selected securites have been printed.", {"A", "C", "D"}},
      // Cancel in the set-up dialog ends the batch
      {"XXX..", "", "A", "Print Warning: No securites were printed.", {"A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marks + std::string(" ") + c.missing + c.refuses);
    charts.clear();
    flow.charts.clear();
    messages.clear();
    setUpChart = [&](BatchChart& ch) { ch.prints = std::string(c.refuses).find(ch.name) == std::string::npos; };
    BatchChart& before = newChart("open before");
    namedRows("ABCDE", c.marks, c.missing);
    open.BtnExtra1_Click();
    EXPECT_EQ(flow.charts, c.opened);
    EXPECT_EQ(lastMessage(), c.message);
    for (size_t i = 0; i < c.opened.size(); ++i)
      EXPECT_EQ(batchCalls(c.opened[i]), (Calls{i == 0 ? "Sys_PrintDLG" : "Sys_OV_Print", "closeChart"}));
    EXPECT_FALSE(before.closed);  // the charts open before stay open
    EXPECT_TRUE(host.enabled);
    EXPECT_FALSE(host.abortShown);
    EXPECT_EQ(host.closes, 0);
    EXPECT_TRUE(reports.entries().empty());
  }
}

TEST_F(BatchTest, AbortDuringTheThirdOfFiveRowsEndsThePrintAfterThatRow) {
  namedRows("ABCDE", "XXXXX");
  setUpChart = [&](BatchChart& ch) {
    if (ch.name != "C") return;
    ch.duringPrint = [&] {
      EXPECT_TRUE(host.abortShown);
      EXPECT_FALSE(host.enabled);
      open.BtnExtra1_Click();  // a second press meanwhile starts nothing
      open.BtnExit_Click();    // Abort
    };
  };
  open.BtnExtra1_Click();
  EXPECT_EQ(flow.charts, (Calls{"A", "B", "C"}));
  EXPECT_EQ(lastMessage(), "Printing Complete: The 3 selected securites have been printed.");
  EXPECT_TRUE(charts.back()->closed);
  EXPECT_EQ(host.closes, 0);
}

TEST_F(BatchTest, SummaryJoinsEverySecurityOnceNewestFirst) {
  newChart("open before");
  newChart("open before 2");
  namedRows("ABXCD", "XXXX.", "X");
  open.BtnExtra2_Click(window);
  EXPECT_EQ(flow.charts, (Calls{"A", "B", "C"}));
  for (const auto& c : charts) EXPECT_TRUE(c->closed) << c->name;
  EXPECT_EQ(batchCalls("A"), (Calls{"Launch_InitBrokerWindow", "closeChart"}));
  EXPECT_EQ(batchCalls("B"), Calls{"closeChart"});  // the window is placed once

  ASSERT_EQ(window.shown.size(), 1u);
  const std::string joined = "Summary of C \n\n\n\n\nSummary of B \n\n\n\n\nSummary of A \n";
  EXPECT_EQ(window.shown[0].plainText(), joined);
  EXPECT_TRUE(window.visible);
  EXPECT_TRUE(window.flag);
  // The files: the joined document, and the newest security's own.
  const auto file = readRichText(fileText(kCombinedSummaryFile));
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->plainText(), joined);
  EXPECT_EQ(fileText(kCombinedSummaryFile).find("{\\rtf", 1), std::string::npos);  // one document, one header
  EXPECT_EQ(readRichText(fileText(kLastSummaryFile))->plainText(), "Summary of C \n");

  EXPECT_EQ(titles(), (std::vector<std::string>{"Load Error", "Summary Complete"}));
  EXPECT_EQ(lastMessage(), "Summary Complete: The 3 selected securites have been processed.");
  EXPECT_EQ(GetSetting("File", "DirPath"), "/data");  // the load options stored
  EXPECT_EQ(host.closes, 1);
  EXPECT_TRUE(host.enabled);
}

TEST_F(BatchTest, SummaryRowsThatGiveNoSummaryAddNothing) {
  // A's broker window fails to open (B's chart places it); C builds no
  // summary, which would repeat B's text.
  setUpChart = [](BatchChart& ch) {
    if (ch.name == "A") ch.failBrokerWindow = true;
    if (ch.name == "C") ch.summary.clear();
  };
  namedRows("ABCD", "XXXX");
  open.BtnExtra2_Click(window);
  EXPECT_EQ(batchCalls("A"), (Calls{"Launch_InitBrokerWindow", "closeChart"}));
  EXPECT_EQ(batchCalls("B"), (Calls{"Launch_InitBrokerWindow", "closeChart"}));
  EXPECT_EQ(batchCalls("C"), Calls{"closeChart"});
  ASSERT_EQ(window.shown.size(), 1u);
  EXPECT_EQ(window.shown[0].plainText(), "Summary of D \n\n\n\n\nSummary of B \n");
  EXPECT_EQ(lastMessage(), "Summary Complete: The 2 selected securites have been processed.");
}

TEST_F(BatchTest, SummaryWithNothingFoundOrAnAbortedLoad) {
  // Nothing highlighted: the charts are closed all the same, the window
  // stays hidden with its flag cleared, and the dialog closes.
  newChart("open before");
  namedRows("AB", "..");
  open.BtnExtra2_Click(window);
  EXPECT_TRUE(charts[0]->closed);
  EXPECT_EQ(lastMessage(), "Summary Warning: No securites were found.");
  EXPECT_TRUE(window.shown.empty());
  EXPECT_FALSE(window.visible);
  EXPECT_FALSE(window.flag);
  EXPECT_EQ(host.closes, 1);

  // The first load aborted: nothing to show, the dialog stays for the next try.
  namedRows("AB", "XX");
  flow.duringLoad = [&](const std::string& name) {
    if (name == "A") open.BtnExit_Click();
  };
  open.BtnExtra2_Click(window);
  EXPECT_EQ(titles(), (std::vector<std::string>{"Summary Warning", "Abort", "Summary Warning"}));
  EXPECT_EQ(host.closes, 1);
  EXPECT_FALSE(host.abortShown);

  // The second load aborted after A was done: A is shown and the hidden
  // dialog is unloaded (hidden but loaded it would keep the frame disabled).
  flow.duringLoad = [&](const std::string& name) {
    if (name == "B") open.BtnExit_Click();
  };
  open.BtnExtra2_Click(window);
  ASSERT_EQ(window.shown.size(), 1u);
  EXPECT_EQ(window.shown[0].plainText(), "Summary of A \n");
  EXPECT_EQ(lastMessage(), "Summary Complete: The selected security has been processed.");
  EXPECT_EQ(host.closes, 2);
}

TEST_F(BatchTest, AChartThatWillNotCloseDoesNotHoldTheBatch) {
  newChart("stuck").stuck = true;
  setUpChart = [](BatchChart& ch) { ch.stuck = ch.name == "B"; };
  namedRows("ABC", "XXX");
  open.BtnExtra2_Click(window);
  EXPECT_EQ(flow.charts, (Calls{"A", "B", "C"}));
  EXPECT_EQ(lastMessage(), "Summary Complete: The 3 selected securites have been processed.");
  open.BtnExtra1_Click();
  EXPECT_EQ(lastMessage(), "Printing Complete: The 3 selected securites have been printed.");
}

}  // namespace
}  // namespace hv
