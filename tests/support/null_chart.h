// A chart window that does nothing: test fakes derive from it and override
// only the calls they watch.
#pragma once

#include "data/chart_api.h"

namespace hv::testing {

class NullChart : public ChartApi {
 public:
  void InitChartData(const LoadRequest&, const PriceSeries&) override {}
  void DrawChartFirstTime() override {}
  void InitializeTimers() override {}
  bool InitComplete() override { return true; }
  void closeChart() override {}
  bool ChartBusy() override { return false; }
  bool isMinimised() const override { return false; }
  bool isClosed() const override { return false; }
  PPV GetPPV() override { return PPV{}; }
  void PutPPV(const PPV&) override {}
  void LoadOver(LoadRequest&) override {}
};

}  // namespace hv::testing
