#include "signals/row_colours.h"

namespace hv {

int32_t acStateCode(const IndicatorSeries& ind, int i) {
  if (i <= 40) return 0;
  const float ac = ind.AC[i], prev = ind.AC[i - 1], prev2 = ind.AC[i - 2];
  // Both parts chosen without branches (the signs follow the bars): below
  // zero on both bars 1, only on this one 3; above zero 2 and 4.
  const int32_t position = ac > 0 ? (prev > 0 ? 2 : 4) : ac < 0 ? (prev < 0 ? 1 : 3) : 0;
  const int32_t movement = ac > prev ? (prev > prev2 ? 10 : 30) : ac < prev ? (prev < prev2 ? 20 : 40) : 0;
  return position + movement;
}

BarColourSet readBarColourSet(const PPV& ppv) {
  BarColourSet c;
  c.bullish = ppvColour(ppv[ppv::PPVOVOHLCBullish]);
  c.neutral = ppvColour(ppv[ppv::PPVOVOHLCNeutral]);
  c.bearish = ppvColour(ppv[ppv::PPVOVOHLCBearish]);
  c.squat = ppvColour(ppv[ppv::PPVOVOHLCSquatColor]);
  c.squatOn = ppvSwitchOn(ppv[ppv::PPVOVOHLCSquatEnabled]);
  return c;
}

void colourBars(const PriceSeries& bars, const IndicatorSeries& ind, const BarColourSet& colours,
                BarColours& out) {
  const int n = bars.numBars();
  if (n < 1) return;
  // The bars' colours lie one after another: bars 1 and n are checked once
  // for all of them.
  int32_t* const colour = &out[1] - 1;
  static_cast<void>(out[n]);
  const float* acs = ind.AC.data();
  const float* aos = ind.AO.data();
  for (int k = 1; k <= n && k <= 38; ++k) colour[k] = colours.neutral;
  for (int k = 39; k <= n; ++k) {
    const float ac = acs[k], acPrev = acs[k - 1], ao = aos[k], aoPrev = aos[k - 1];
    const bool bullish = (ac > acPrev) & (ao > aoPrev), bearish = (ac < acPrev) & (ao < aoPrev);
    colour[k] = bullish ? colours.bullish : bearish ? colours.bearish : colours.neutral;
  }
  if (!colours.squatOn) return;
  const int32_t* volume = bars.volume.data();
  const int32_t* high = bars.high.data();
  const int32_t* low = bars.low.data();
  for (int k = 2; k <= n; ++k) {
    const int32_t v = volume[k], vPrev = volume[k - 1];
    const bool rose = (v > vPrev) & (v != 0) & (vPrev != 0);
    // Worked out for every bar, with 1 for a volume of 0, and kept where
    // the volume rose.
    const double rangePrev = (double(high[k - 1]) - double(low[k - 1])) / double(vPrev == 0 ? 1 : vPrev);
    const double range = (double(high[k]) - double(low[k])) / double(v == 0 ? 1 : v);
    colour[k] = rose & (rangePrev > range) ? colours.squat : colour[k];
  }
}

}  // namespace hv
