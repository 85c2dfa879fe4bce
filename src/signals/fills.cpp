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

FillInputs fillInputs(const EngineInputs& in, int i) {
  FillInputs r;
  if (!in.on.zones) return r;
  const auto& c = in.bars.close;
  const double jaw = in.ind.Jaw[i - 1];
  const int zone2 = zoneOf(in, i - 2), zone1 = zoneOf(in, i - 1), zone = zoneOf(in, i);
  r.zoneBuy = zone1 == 1 && zone == 1 && c[i] > c[i - 1] && double(c[i]) > jaw;
  r.zoneBuyAgain = zone2 == 1 && zone1 == 1 && c[i - 1] > c[i - 2] && c[i] > c[i - 1] && double(c[i - 1]) > jaw;
  if (!in.on.shorts) return r;
  r.zoneSell = zone1 == -1 && zone == -1 && c[i] < c[i - 1] && double(c[i]) < jaw;
  r.zoneSellAgain = zone2 == -1 && zone1 == -1 && c[i - 1] < c[i - 2] && c[i] < c[i - 1] && double(c[i - 1]) < jaw;
  return r;
}

void fillRow(const EngineInputs& in, SignalTable& table, int i, RunState& run) {
  fillRowFrom(in, table, i, run, fillInputs(in, i));
}

void fillRowFrom(const EngineInputs& in, SignalTable& table, int i, RunState& run, const FillInputs& pre) {
  const int32_t* prev = static_cast<const SignalTable&>(table).row(i - 1);
  int32_t* row = table.row(i);
  const int32_t open = in.bars.open[i], high = in.bars.high[i], low = in.bars.low[i], close = in.bars.close[i];

  // A stop of bar i-1 fills at its price, or at the open when the bar opened
  // beyond it; any fill or zone entry raises the side's fill flag.
  bool longFill = run.longFillFlag | pre.zoneBuy;
  for (int k = 0; k < 4; ++k) {
    const int32_t s = prev[kBuyStops[k]];
    const bool hit = (s > 0) & (high >= s);
    longFill |= hit;
    int32_t& cell = row[kBuyFills[k]];
    cell = hit ? (open >= s ? open : s) : cell;
  }
  run.longFillFlag = longFill;
  bool shortFill = run.shortFillFlag;
  if (in.on.shorts) {
    shortFill |= pre.zoneSell;
    for (int k = 0; k < 4; ++k) {
      const int32_t s = prev[kSellStops[k]];
      const bool hit = (s > 0) & (low <= s);
      shortFill |= hit;
      int32_t& cell = row[kSellFills[k]];
      cell = hit ? (open <= s ? open : s) : cell;
    }
    run.shortFillFlag = shortFill;
  }
  row[sigcol::LongPosition] = longFill ? -1 : 0;
  row[sigcol::ShortPosition] = shortFill ? -1 : 0;

  // With no position on a side, its add-on stops stay active only at or
  // beyond that side's fractal stop (and never without one).
  if (!longFill) {
    const int32_t fractal = row[sigcol::FPlus];
    const int64_t f = std::abs(int64_t{fractal});
    for (int column : {sigcol::BLPlus, sigcol::AOPlus, sigcol::ACPlus}) {
      const int32_t cell = row[column];
      row[column] = cell > 0 && (fractal == 0 || cell < f) ? -cell : cell;
    }
  }
  if (!shortFill) {
    const int32_t fractal = row[sigcol::FMinus];
    const int64_t f = std::abs(int64_t{fractal});
    for (int column : {sigcol::BLMinus, sigcol::AOMinus, sigcol::ACMinus}) {
      const int32_t cell = row[column];
      row[column] = cell > 0 && (fractal == 0 || cell > f) ? -cell : cell;
    }
  }

  if (pre.zoneBuy || (pre.zoneBuyAgain && prev[sigcol::LongPosition] == -1)) row[sigcol::ZonePlusEntry] = close;
  if (pre.zoneSell || (pre.zoneSellAgain && prev[sigcol::ShortPosition] == -1)) row[sigcol::ZoneMinusEntry] = close;
}

}  // namespace hv
