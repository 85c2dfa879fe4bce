#include "signals/fills.h"

#include <cstdlib>

namespace hv {

namespace {

constexpr int kBuyStops[] = {sigcol::FPlus, sigcol::BLPlus, sigcol::AOPlus, sigcol::ACPlus};
constexpr int kSellStops[] = {sigcol::FMinus, sigcol::BLMinus, sigcol::AOMinus, sigcol::ACMinus};
// Fill columns in the order of the stops above.
constexpr int kBuyFills[] = {sigcol::FPlusFill, sigcol::BLPlusFill, sigcol::AOPlusFill, sigcol::ACPlusFill};
constexpr int kSellFills[] = {sigcol::FMinusFill, sigcol::BLMinusFill, sigcol::AOMinusFill, sigcol::ACMinusFill};

}  // namespace

bool zoneBuyAt(const EngineInputs& in, int j) {
  const auto& c = in.bars.close;
  return zoneOf(in, j - 1) == 1 && zoneOf(in, j) == 1 && c[j] > c[j - 1] && double(c[j]) > double(in.ind.Jaw[j - 1]);
}

bool zoneSellAt(const EngineInputs& in, int j) {
  const auto& c = in.bars.close;
  return zoneOf(in, j - 1) == -1 && zoneOf(in, j) == -1 && c[j] < c[j - 1] &&
         double(c[j]) < double(in.ind.Jaw[j - 1]);
}

void fillRow(const EngineInputs& in, SignalTable& table, int i, RunState& run) {
  const int32_t* prev = table.row(i - 1);
  int32_t* row = table.row(i);
  const int32_t open = in.bars.open[i], high = in.bars.high[i], low = in.bars.low[i], close = in.bars.close[i];
  const auto& closes = in.bars.close;

  for (int column : kBuyStops)
    if (prev[column] > 0 && high >= prev[column]) run.longFillFlag = true;
  if (in.on.zones && zoneBuyAt(in, i)) run.longFillFlag = true;
  if (in.on.shorts) {
    for (int column : kSellStops)
      if (prev[column] > 0 && low <= prev[column]) run.shortFillFlag = true;
    if (in.on.zones && zoneSellAt(in, i)) run.shortFillFlag = true;
  }
  row[sigcol::LongPosition] = run.longFillFlag ? -1 : 0;
  row[sigcol::ShortPosition] = run.shortFillFlag ? -1 : 0;

  // With no position on a side, its add-on stops stay active only at or
  // beyond that side's fractal stop (and never without one).
  if (!run.longFillFlag) {
    const int32_t fractal = row[sigcol::FPlus];
    for (int column : {sigcol::BLPlus, sigcol::AOPlus, sigcol::ACPlus})
      if (row[column] > 0 && (fractal == 0 || row[column] < std::abs(int64_t{fractal}))) row[column] = -row[column];
  }
  if (!run.shortFillFlag) {
    const int32_t fractal = row[sigcol::FMinus];
    for (int column : {sigcol::BLMinus, sigcol::AOMinus, sigcol::ACMinus})
      if (row[column] > 0 && (fractal == 0 || row[column] > std::abs(int64_t{fractal}))) row[column] = -row[column];
  }

  // A stop fills at its price, or at the open when the bar opened beyond it.
  for (int k = 0; k < 4; ++k) {
    const int32_t s = prev[kBuyStops[k]];
    if (s > 0 && high >= s) row[kBuyFills[k]] = open >= s ? open : s;
  }
  if (in.on.zones) {
    if (zoneBuyAt(in, i)) row[sigcol::ZonePlusEntry] = close;
    if (prev[sigcol::LongPosition] == -1 && i >= 3 && zoneOf(in, i - 2) == 1 && zoneOf(in, i - 1) == 1 &&
        closes[i - 1] > closes[i - 2] && close > closes[i - 1] &&
        double(closes[i - 1]) > double(in.ind.Jaw[i - 1]))
      row[sigcol::ZonePlusEntry] = close;
  }
  if (!in.on.shorts) return;
  for (int k = 0; k < 4; ++k) {
    const int32_t s = prev[kSellStops[k]];
    if (s > 0 && low <= s) row[kSellFills[k]] = open <= s ? open : s;
  }
  if (in.on.zones) {
    if (zoneSellAt(in, i)) row[sigcol::ZoneMinusEntry] = close;
    if (prev[sigcol::ShortPosition] == -1 && i >= 3 && zoneOf(in, i - 2) == -1 && zoneOf(in, i - 1) == -1 &&
        closes[i - 1] < closes[i - 2] && close < closes[i - 1] &&
        double(closes[i - 1]) < double(in.ind.Jaw[i - 1]))
      row[sigcol::ZoneMinusEntry] = close;
  }
}

}  // namespace hv
