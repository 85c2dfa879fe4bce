#include "chart/value_ranges.h"

#include <algorithm>
#include <cmath>

#include "base/checked.h"
#include "chart/inner_window_layout.h"

namespace hv {

namespace {

// hi and lo of one pane. A single-precision value widens them when it lies
// beyond (compared as doubles) and is not 0; it enters as its rounded whole
// number.
struct Range {
  int32_t hi = 0, lo = 0;
  void widenUp(float v) {
    if (double(v) > double(hi) && v != 0) hi = roundToLong(v);
  }
  void widenDown(float v) {
    if (double(v) < double(lo) && v != 0) lo = roundToLong(v);
  }
  void widen(float v) {
    widenUp(v);
    widenDown(v);
  }
  void separate() {
    if (hi == lo) {
      hi = checkedAdd(hi, 1);
      lo = checkedSub(lo, 1);
    }
  }
};

float at(const std::vector<float>& v, int i) {
  if (i < 0 || static_cast<size_t>(i) >= v.size()) raise(err::SubscriptOutOfRange);
  return v[static_cast<size_t>(i)];
}

int32_t checkedAbs(int32_t v) {
  if (v == INT32_MIN) raise(err::Overflow);
  return v < 0 ? -v : v;
}

}  // namespace

void setPaneValueRanges(const PriceSeries& bars, const IndicatorSeries& ind, const SignalTable& signals,
                        const PPV& ppv, int first, int last, std::vector<float>& yMax, std::vector<float>& yMin) {
  if (first < 1 || last > bars.numBars() || first > last) raise(err::SubscriptOutOfRange);
  if (yMax.size() < kIWCount + 1 || yMin.size() < kIWCount + 1) raise(err::SubscriptOutOfRange);
  const double margin = CDbl(ppv[ppv::RightMargin]);
  const bool jawOn = ppvSwitchOn(ppv[ppv::PPVOVBLLongShow]);
  const bool teethOn = ppvSwitchOn(ppv[ppv::PPVOVBLMediumShow]);
  const bool lipsOn = ppvSwitchOn(ppv[ppv::PPVOVBLShortShow]);
  const bool purpleOn = ppvSwitchOn(ppv[ppv::PPVOVBLPurpleShow]);
  // Margin slots last + 1 .. last + min(M, cap); none when M <= 0.
  auto marginEnd = [&](int cap) { return margin > 0 ? last + static_cast<int>(std::floor(std::min(margin, double(cap)))) : last; };

  // Pane 1, price. The line values of bar `first` take no part.
  Range price{bars.high[static_cast<size_t>(first)], bars.low[static_cast<size_t>(first)]};
  for (int i = first + 1; i <= last; ++i) {
    price.hi = std::max(price.hi, bars.high[static_cast<size_t>(i)]);
    price.lo = std::min(price.lo, bars.low[static_cast<size_t>(i)]);
    if (jawOn) price.widen(at(ind.Jaw, i));
    if (teethOn) price.widen(at(ind.Teeth, i));
    if (lipsOn) price.widen(at(ind.Lips, i));
    if (purpleOn) price.widen(at(ind.PurpleLine, i));
  }
  for (int i = last + 1; i <= marginEnd(8); ++i) {
    if (jawOn) price.widen(at(ind.Jaw, i));
    if (teethOn && i <= last + 5) price.widen(at(ind.Teeth, i));
    if (lipsOn && i <= last + 3) price.widen(at(ind.Lips, i));
  }
  if (ppvSwitchOn(ppv[ppv::PPVOVCallsShow])) {
    for (int column : {1, 9, 2, 8, 3, 7, 4, 6}) {
      const int32_t entry = signals(column, last);
      if (entry == 0) continue;
      const int32_t v = checkedAbs(entry);
      if (column <= 4) {
        if (v > price.hi) price.hi = v;
      } else if (v < price.lo) {
        price.lo = v;
      }
    }
  }
  price.separate();
  yMax[pane::Price] = static_cast<float>(price.hi);
  yMin[pane::Price] = static_cast<float>(price.lo);

  // Panes 3 and 4, AO and AC.
  for (auto [kind, series] : {std::pair{pane::AO, &ind.AO}, std::pair{pane::AC, &ind.AC}}) {
    Range r;
    for (int i = first; i <= last; ++i) r.widen(at(*series, i));
    r.separate();
    yMax[kind] = static_cast<float>(r.hi);
    yMin[kind] = static_cast<float>(r.lo);
  }

  yMax[pane::RSI] = 110;
  yMin[pane::RSI] = -10;

  // Pane 5, gator: hi from AligUp, lo (as a positive size) from AligDn.
  Range gator;
  auto largestDown = [&](float v) {
    if (double(v) > double(gator.lo) && v != 0) gator.lo = roundToLong(v);
  };
  for (int i = first; i <= last; ++i) {
    gator.widenUp(at(ind.AligUp, i));
    largestDown(at(ind.AligDn, i));
  }
  for (int i = last + 1; i <= marginEnd(5); ++i) {
    gator.widenUp(at(ind.AligUp, i));
    if (i <= last + 3) largestDown(at(ind.AligDn, i));
  }
  if (gator.hi == 0) gator.hi = 1;
  if (gator.lo == 0) gator.lo = 1;
  yMax[pane::Gator] = static_cast<float>(gator.hi);
  yMin[pane::Gator] = -static_cast<float>(gator.lo);

  // Pane 2, volume.
  int32_t vol = 1;
  for (int i = first; i <= last; ++i) vol = std::max(vol, bars.volume[static_cast<size_t>(i)]);
  yMax[pane::Volume] = static_cast<float>(vol);
  yMin[pane::Volume] = -1;
}

}  // namespace hv
