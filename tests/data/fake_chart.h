// A chart window stand-in for the load flow's tests: records the calls of
// chart creation and finishes its first drawing after a set number of
// InitComplete calls.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "data/chart_api.h"

namespace hv::testing {

class FakeChart : public ChartApi {
 public:
  void InitChartData(const LoadRequest& r, const PriceSeries& s) override {
    step("InitChartData");
    request = r;
    series = s;
  }
  void DrawChartFirstTime() override { step("DrawChartFirstTime"); }
  void InitializeTimers() override { step("InitializeTimers"); }
  bool InitComplete() override {
    step("InitComplete");
    if (onInitComplete) onInitComplete(*this);
    return ++initCompleteCalls >= drawingTicks;
  }
  void closeChart() override {
    calls.push_back("closeChart");
    closed = true;
  }
  bool ChartBusy() override { return !minimised && initCompleteCalls < drawingTicks; }
  bool isMinimised() const override { return minimised; }
  bool isClosed() const override { return closed; }
  PPV GetPPV() override { return PPV(); }
  void PutPPV(const PPV&) override {}
  void LoadOver(LoadRequest&) override {}

  std::vector<std::string> calls;
  std::string failAt;            // the step that raises error 5
  int drawingTicks = 3;          // InitComplete calls until the first drawing is done
  int initCompleteCalls = 0;
  std::function<void(FakeChart&)> onInitComplete;
  bool minimised = false;
  bool closed = false;
  LoadRequest request;
  PriceSeries series;

 private:
  void step(const std::string& name) {
    calls.push_back(name);
    if (name == failAt) raise(err::InvalidCall);
  }
};

// Installs a factory handing out `chart` (the test keeps it alive) and puts
// the previous factory back on destruction.
class FakeChartFactory {
 public:
  explicit FakeChartFactory(std::shared_ptr<FakeChart> chart) {
    old_ = installChartFactory([chart]() -> std::weak_ptr<ChartApi> { return chart; });
  }
  ~FakeChartFactory() { installChartFactory(std::move(old_)); }

 private:
  ChartFactory old_;
};

}  // namespace hv::testing
