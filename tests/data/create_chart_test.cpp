/*
 * Tests how CreateNewChart hands a loaded series to a chart window, waits for its first drawing
 * and deals with failures. A FakeChart records the calls made on it and can be told to fail at a
 * step or to change state during the wait. Status texts are caught by StatusHost, error dialogs by
 * the base fixture. The chart is shared by all runs within one test, so loops reset its state
 * before each run.
 */
#include "data/create_chart.h"

#include <gtest/gtest.h>

#include "data_fixture.h"
#include "fake_chart.h"
#include "readers/load_host.h"

namespace hv {
namespace {

using testing::FakeChart;
using testing::FakeChartFactory;

struct StatusHost : LoadHost {
  void setStatusText(int panel, const std::string& text) override { texts.push_back(std::to_string(panel) + ":" + text); }
  std::vector<std::string> texts;
};

class CreateNewChartTest : public testing::LoadFlowTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first and torn down last, so its message handler is in place
    // while the load host is exchanged.
    LoadFlowTest::SetUp();
    auto host = std::make_unique<StatusHost>();
    status = host.get();
    oldHost_ = installLoadHost(std::move(host));
  }
  void TearDown() override {
    installLoadHost(std::move(oldHost_));
    LoadFlowTest::TearDown();
  }

  std::shared_ptr<FakeChart> chart = std::make_shared<FakeChart>();
  // The factory shares the test's chart, so calls and state can be read after CreateNewChart
  // returns.
  FakeChartFactory factory{chart};
  StatusHost* status = nullptr;
  LoadRequest request = testing::requestFor("KR");
  PriceSeries series = testing::dailyCloses(testing::at(2024, 1, 2), {100, 101, 102});

 private:
  std::unique_ptr<LoadHost> oldHost_;
};

using Calls = std::vector<std::string>;

TEST_F(CreateNewChartTest, HandsOverTheBarsAndWaitsForTheFirstDrawing) {
  CreateNewChart(request, series, 1);
  // The repeated InitComplete entries are the wait for the first drawing, which begins only after
  // the timers are started.
  EXPECT_EQ(chart->calls, (Calls{"InitChartData", "DrawChartFirstTime", "InitializeTimers", "InitComplete",
                                 "InitComplete", "InitComplete"}));
  EXPECT_EQ(chart->request, request);
  EXPECT_EQ(chart->series.close, series.close);
  EXPECT_EQ(status->texts, (Calls{"1: Preparing Chart for IBM"}));
  EXPECT_TRUE(errorReports().empty());
  EXPECT_FALSE(chart->closed);
}

TEST_F(CreateNewChartTest, OnlyShowStatusOneWritesTheStatusPanel) {
  // Any value but 1 means no status text, non-zero ones such as -1 and 2 included.
  for (int16_t flag : {int16_t{0}, int16_t{-1}, int16_t{2}}) CreateNewChart(request, series, flag);
  EXPECT_TRUE(status->texts.empty());
}

TEST_F(CreateNewChartTest, AFailedCreationIsReportedAndTheChartClosed) {
  for (const char* step : {"InitChartData", "DrawChartFirstTime", "InitializeTimers"}) {
    SCOPED_TRACE(step);
    chart->calls.clear();
    chart->closed = false;
    chart->failAt = step;
    CreateNewChart(request, series, 0);
    // closeChart has to be the last call: nothing more may be asked of a chart whose creation
    // failed.
    EXPECT_EQ(chart->calls.back(), "closeChart");
    EXPECT_TRUE(reported("frmLoadWindow: CreateNewChart", err::InvalidCall));
  }
}

TEST_F(CreateNewChartTest, NoChartWindowIsReported) {
  installChartFactory({});
  CreateNewChart(request, series, 0);
  EXPECT_TRUE(reported("frmLoadWindow: CreateNewChart", err::InvalidCall));
}

TEST_F(CreateNewChartTest, TheWaitEndsSilentlyWhenTheChartCannotFinishDrawing) {
  struct Case {
    const char* name;
    std::function<void(FakeChart&)> duringWait;
    // The hook that sets a flag lets InitComplete return, so one call is counted before the wait
    // sees the flag; the one that raises leaves it before the count.
    int finishedCalls;  // InitComplete calls that returned
  } cases[] = {
      {"minimised", [](FakeChart& c) { c.minimised = true; }, 1},
      {"closed", [](FakeChart& c) { c.closed = true; }, 1},
      {"failing", [](FakeChart&) { raise(err::Overflow); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chart->calls.clear();
    chart->minimised = chart->closed = false;
    // So many ticks keep the drawing from finishing by itself, which leaves the case's own event
    // to end the wait.
    chart->drawingTicks = 1000000;
    chart->initCompleteCalls = 0;
    chart->onInitComplete = c.duringWait;
    CreateNewChart(request, series, 0);
    EXPECT_EQ(chart->initCompleteCalls, c.finishedCalls);
    EXPECT_TRUE(errorReports().empty());
  }
}

}  // namespace
}  // namespace hv
