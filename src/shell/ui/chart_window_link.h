// How the frame finds the chart behind one of its MDI child windows: the
// chart window (the child's widget) implements this interface.
#pragma once

#include <memory>

#include "data/chart_api.h"

namespace hv {

class ChartWindowLink {
 public:
  virtual ~ChartWindowLink() = default;
  virtual std::shared_ptr<ChartApi> chartApi() = 0;
};

}  // namespace hv
