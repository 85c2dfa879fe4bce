#include "signals/row_colours.h"

namespace hv {

int32_t acStateCode(const IndicatorSeries& ind, int i) {
  if (i <= 40) return 0;
  const float ac = ind.AC[i], prev = ind.AC[i - 1], prev2 = ind.AC[i - 2];
  int32_t code = 0;
  if (ac < 0 && prev < 0) code = 1;
  else if (ac > 0 && prev > 0) code = 2;
  else if (ac < 0) code = 3;
  else if (ac > 0) code = 4;
  if (ac > prev) code += prev > prev2 ? 10 : 30;
  else if (ac < prev) code += prev < prev2 ? 20 : 40;
  return code;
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
  for (int k = 1; k <= n && k <= 38; ++k) out[k] = colours.neutral;
  for (int k = 39; k <= n; ++k) {
    const float ac = ind.AC[k], acPrev = ind.AC[k - 1], ao = ind.AO[k], aoPrev = ind.AO[k - 1];
    if (ac > acPrev && ao > aoPrev) out[k] = colours.bullish;
    else if (ac < acPrev && ao < aoPrev) out[k] = colours.bearish;
    else out[k] = colours.neutral;
  }
  if (!colours.squatOn) return;
  for (int k = 2; k <= n; ++k) {
    const int32_t v = bars.volume[k], vPrev = bars.volume[k - 1];
    if (v > vPrev && v != 0 && vPrev != 0) {
      const double rangePrev = (double(bars.high[k - 1]) - double(bars.low[k - 1])) / double(vPrev);
      const double range = (double(bars.high[k]) - double(bars.low[k])) / double(v);
      if (rangePrev > range) out[k] = colours.squat;
    }
  }
}

}  // namespace hv
