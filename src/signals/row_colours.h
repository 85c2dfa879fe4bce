// The steps of the signal engine that follow a row's entry stops: the AC
// state code, the bar colours, the greying of stops on the wrong side of the
// balance lines and the row mark.
#pragma once

#include <cstdint>

#include "chart/signal_table.h"
#include "signals/engine_inputs.h"

namespace hv {

// Column 5 of bar i: 0 up to bar 40; otherwise a position part (0 when AC is
// 0; 1 below zero, 2 above, 3 crossed below, 4 crossed above) plus a
// movement part (10 rising again, 30 turned up, 20 falling again, 40 turned
// down, 0 unchanged). REQUIRES: AC holds bars i-2..i.
int32_t acStateCode(const IndicatorSeries& ind, int i);

// The colours of the bars (items 91 to 94 as whole numbers, squat switch
// item 95).
struct BarColourSet {
  int32_t bullish = 0, neutral = 0, bearish = 0, squat = 0;
  bool squatOn = false;
};
BarColourSet readBarColourSet(const PPV& ppv);

// Every bar 1..NumBars: neutral up to bar 38; from bar 39 bullish when AC and
// AO both rose, bearish when both fell, else neutral (bar 39 compares with
// the undefined AC of bar 38, which is 0). With squats on, a bar whose
// volume rose (neither volume 0) while its range per volume fell takes the
// squat colour. `out` must hold bars 1..NumBars.
void colourBars(const PriceSeries& bars, const IndicatorSeries& ind, const BarColourSet& colours,
                BarColours& out);

// Greys bar i's entry stops, columns 1, 2, 3, 4, 9, 8, 7, 6: a negative cell
// becomes 0, an active one is negated when the next bar's lines lie beyond
// it (teeth for the fractal stops, any of lips, teeth and jaw for the
// others). A stop equal to a line stays active. REQUIRES: lines hold i+1.
// Each cell is greyed on its own, so the families may be greyed apart.
enum class StopFamilies { All, BalanceLines, AllButBalanceLines };
inline void greyAgainstLines(const IndicatorSeries& ind, int i, int32_t* row,
                             StopFamilies families = StopFamilies::All) {
  const double teeth = ind.Teeth[i + 1], lips = ind.Lips[i + 1], jaw = ind.Jaw[i + 1];
  const auto grey = [row](int column, auto wrongSide) {
    const int32_t cell = row[column] < 0 ? 0 : row[column];
    row[column] = (cell > 0) & wrongSide(double(cell)) ? -cell : cell;
  };
  const auto above = [&](double s) { return (lips > s) | (teeth > s) | (jaw > s); };
  const auto below = [&](double s) { return (lips < s) | (teeth < s) | (jaw < s); };
  if (families != StopFamilies::AllButBalanceLines) {
    grey(sigcol::BLPlus, above);
    grey(sigcol::BLMinus, below);
  }
  if (families == StopFamilies::BalanceLines) return;
  grey(sigcol::FPlus, [&](double s) { return teeth > s; });
  for (int column : {sigcol::AOPlus, sigcol::ACPlus}) grey(column, above);
  grey(sigcol::FMinus, [&](double s) { return teeth < s; });
  for (int column : {sigcol::AOMinus, sigcol::ACMinus}) grey(column, below);
}

}  // namespace hv
