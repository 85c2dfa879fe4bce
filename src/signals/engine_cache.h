// What the signal engine derives from a data set once, for every run on the
// same signal table (the table is re-created with every new data set): the
// nearest earlier bar with a higher high or a lower low, every bar's zone,
// and whether any price one tick away can leave the 32-bit range. With
// these the walks "back while no high passes bar r's" take constant time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/price_series.h"
#include "chart/indicators.h"
#include "signals/bar_marks.h"
#include "signals/near_bars.h"

namespace hv {

// Nearest-bar tables for one side of the market, seen from its own
// direction as the entry stops see it (the sell side negates prices and
// oscillators). Each asks for the latest bar at or before k where something
// holds, 0 when none, so that walks back over long runs of equal or steady
// bars take constant time. They are kept as marked bars (two bits a bar,
// not a 32-bit bar number), since a million-bar chart holds both sides.
struct SideWalkTables {
  // The lowest bar s from which the bars are valid up to k (for every bar
  // after s the extreme does not advance and the oscillator does not fall
  // back). REQUIRES: k >= 1.
  int aoValidFrom(int k) const { return aoBreak.latestAtOrBefore(k); }
  int acValidFrom(int k) const { return acBreak.latestAtOrBefore(k); }
  // The extreme falls from the bar before (bars 2..).
  int notRising(int k) const { return fall.latestAtOrBefore(k); }
  // Whether the AO family's saucer rule or its zero-line cross fires at bar
  // k, and whether one of the AC family's rules does as they read when no
  // stop can overflow (their walks end at the valid bar): worked out bar by
  // bar when the tables are built, from the latest bars where each rule's
  // pattern and its breaks hold, as the walks back from k find them.
  bool aoSaucerOrCross(int k) const { return aoFires.marked(k); }
  bool acFiresAt(int k) const { return acFires.marked(k); }

  // Bar 1 and every bar where the validity walk stops.
  BarMarks aoBreak, acBreak;
  BarMarks fall;
  BarMarks aoFires, acFires;
};

struct SignalEngineCache {
  int numBars = 0;
  int32_t tick = 0;
  const int32_t* highs = nullptr;  // the series it was built from
  // For bar k (1..n): the latest bar before k with a higher High, and with
  // a lower Low (0 when none).
  NearBars<false> prevHigher, prevLower;
  // For bar k (0..n): the earliest bar after k with a higher High, and with
  // a lower Low (n + 1 when none).
  NearBars<true> nextHigher, nextLower;
  std::vector<int8_t> zone;  // Sys_OV_GreenRed of bars 0..n
  // No High or Low plus or minus the tick leaves the 32-bit range, so no
  // stop price can overflow.
  bool stopsFit = false;
  SideWalkTables buy, sell;

  bool builtFor(const PriceSeries& bars, int32_t tickSize) const {
    return numBars == bars.numBars() && tick == tickSize && highs == bars.high.data();
  }
};

// The fractal flags of one run (they depend on the last visible bar, so
// they are derived per run, for bars 0..top): for bar k the latest bar at or
// before k with an up fractal and with a down fractal (0 when none), and
// the earliest bar after k with an up or a down fractal (top + 1 when none).
struct FractalWalkTables {
  int top = 0;
  BarMarks up, down;  // bars 3..top with an up / a down fractal
  int prevUp(int k) const { return up.latestAtOrBefore(k); }
  int prevDn(int k) const { return down.latestAtOrBefore(k); }
  int nextUp(int k) const { return up.earliestAfter(k); }
  int nextDn(int k) const { return down.earliestAfter(k); }
};
// REQUIRES: the flags hold bars 0..top.
void buildFractalWalkTables(const IndicatorSeries& ind, int top, FractalWalkTables& t);

// REQUIRES: AO and AC hold bars 0..NumBars.
std::shared_ptr<const SignalEngineCache> buildSignalEngineCache(const PriceSeries& bars, const IndicatorSeries& ind,
                                                                int32_t tick);
// The same, derived into `c`, whose vectors keep their storage. `meanwhile`
// (when given) runs on the calling thread while other threads derive the
// tables, before the call returns.
void buildSignalEngineCache(const PriceSeries& bars, const IndicatorSeries& ind, int32_t tick, SignalEngineCache& c,
                            const std::function<void()>& meanwhile = {});

}  // namespace hv
