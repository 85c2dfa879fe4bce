/*
 * Holds two program-wide hooks, one that creates chart windows and one that finds the active
 * chart, and forwards calls to them. Installing a hook returns the former one, so a caller can put
 * it back; without a hook the callers get empty pointers.
 */
#include "data/chart_api.h"

namespace hv {

namespace {
ChartFactory& factorySlot() {
  static ChartFactory f;
  return f;
}
ActiveChartFn& activeSlot() {
  static ActiveChartFn f;
  return f;
}
}  // namespace

ChartFactory installChartFactory(ChartFactory factory) {
  ChartFactory old = std::move(factorySlot());
  factorySlot() = std::move(factory);
  return old;
}

std::weak_ptr<ChartApi> newChartWindow() {
  if (factorySlot()) return factorySlot()();
  return {};
}

ActiveChartFn installActiveChartLookup(ActiveChartFn fn) {
  ActiveChartFn old = std::move(activeSlot());
  activeSlot() = std::move(fn);
  return old;
}

std::shared_ptr<ChartApi> activeChart() {
  if (activeSlot()) return activeSlot()();
  return nullptr;
}

bool isActiveChart(const ChartApi& chart) {
  if (!activeSlot()) return true;
  return activeSlot()().get() == &chart;
}

}  // namespace hv
