#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "base/variant.h"
#include "opendialog/list_files.h"
#include "opendialog/open_dialog_state.h"
#include "opendialog/open_loop.h"
#include "open_dialog_fixture.h"
#include "platform/yield.h"
#include "readers/load_host.h"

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

  void loadFile(LoadRequest& request, PriceSeries& series) override {
    const std::string name = CStr(request[lr::SecurityName]);
    if (duringLoad) duringLoad(name);
    auto it = bars.find(name);
    series.resize(it == bars.end() ? 0 : it->second);
  }
  void selectData(LoadRequest&, PriceSeries&) override {}
  void createNewChart(const LoadRequest& request, const PriceSeries&) override {
    charts.push_back(CStr(request[lr::SecurityName]));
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

}  // namespace
}  // namespace hv
