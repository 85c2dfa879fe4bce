// The trading method's indicators, computed from a chart's bars. Every
// function here is the one place its series is computed: panes, the printed
// page, the data window, the export and the signal engine all read the
// IndicatorSeries it fills.
//
// Arithmetic: prices enter as 32-bit fixed-point integers, every step is
// computed in double precision, and each stored value and each running sum
// is rounded to single precision when it is stored, in the order written
// below (oldest bar first). A stored 0 means "not defined".
//
// Each calculation reallocates its own members (all zero, element 0 unused)
// and then fills them. A run-time error (a 32-bit overflow of High + Low, of
// High - Low or of the five-close sum; an invalid RSI length) is reported
// with the calculation's trace name; the values written before it stay.
#pragma once

#include <cstdint>
#include <vector>

#include "base/variant.h"
#include "base/price_series.h"

namespace hv {

// Index ranges (n = NumBars, L = last visible bar):
//   member       size (last index)  defined at
//   Jaw          n + 8              22 .. n + 8 (when n > 13): 13-bar smoothed median of bar k - 8
//   Teeth        n + 8              14 .. n + 5 (when n > 8):   8-bar smoothed median of bar k - 5
//   Lips         n + 8               9 .. n + 3 (when n > 5):   5-bar smoothed median of bar k - 3
//   PurpleLine   n                   6 .. n     (when n > 5):   average of the last 5 closes
//   AO           n                  34 .. n     (when n > 34):  5-bar minus 34-bar average of the median
//   AC           n                  39 .. n     (when n > 34):  AO minus its 5-bar average
//   AligUp       n + 8              where Jaw and Teeth are both defined: |Jaw - Teeth|
//   AligDn       n + 8              where Jaw and Lips are both defined:  |Jaw - Lips|
//   RSI          n                  len .. n    (when n > len >= 1): 0 to 100
//   FracUp       L                  4 .. L - 2 can be 1
//   FracDn       L                  3 .. L - 2 can be 1
struct IndicatorSeries {
  std::vector<float> Jaw, Teeth, Lips, PurpleLine;
  std::vector<float> AO, AC;
  std::vector<float> AligUp, AligDn;
  std::vector<float> RSI;
  std::vector<int32_t> FracUp, FracDn;
};

// Balance lines (Jaw, Teeth, Lips: smoothed medians, shifted forward 8, 5
// and 3 slots) and the unshifted purple line. A line with p bars of period:
// the first p medians are summed into a single, their average is not stored;
// from bar p + 1 on sum := single(sum - avg + median), avg := single(sum / p),
// line(bar + shift) := avg. Trace "Chart: sys_OV_CalcBL".
bool sys_OV_CalcBL(const PriceSeries& bars, IndicatorSeries& out);

// AO: for every bar i from 34 (when n > 34) the 5-bar and 34-bar windows of
// the median (High + Low as a 32-bit sum, halved) are summed afresh in
// singles; AO(i) := single(single(s5 / 5) - single(s34 / 34)).
// Trace "Chart: Sys_OV_CalcAO".
bool Sys_OV_CalcAO(const PriceSeries& bars, IndicatorSeries& out);

// AC: computes its own copy of AO, then for every bar i from 39:
// s := single sum of the copy over i - 4 .. i; AC(i) := single(AO(i) - s / 5).
// Trace "Chart: Sys_OV_CalcAC".
bool Sys_OV_CalcAC(const PriceSeries& bars, IndicatorSeries& out);

// Gator oscillator from the balance lines already in `out` (sys_OV_CalcBL
// must have run on the same bars). Trace "Chart: sys_OV_calcAlig".
bool sys_OV_calcAlig(int numBars, IndicatorSeries& out);

// AO, AC, the balance lines and the gator, in that order: everything that
// depends on the bars only. AC reuses the AO just computed when that
// completed (its own copy would be the same, bit for bit).
void calcBarIndicators(const PriceSeries& bars, IndicatorSeries& out);
// Its two halves, which share nothing (each writes its own members and
// reads the bars and what it wrote): AO then AC, and the balance lines then
// the gator.
void calcOscillators(const PriceSeries& bars, IndicatorSeries& out);
void calcLinesAndGator(const PriceSeries& bars, IndicatorSeries& out);

// Fractals judged from bars 1 .. lastVisibleBar only. An up fractal at bar i
// needs two lower Highs on each side (bars with an equal High are passed
// over, a higher High ends the search; the left search goes down to bar 2,
// the right one up to L) and High(i + 1) <> High(i); a down fractal is the
// mirror with Lows, its left search going down to bar 1. Nothing is flagged
// when L < 5. REQUIRES: 0 <= lastVisibleBar <= NumBars.
// Trace "Chart: Sys_OV_CalcFractal".
bool Sys_OV_CalcFractal(const PriceSeries& bars, int lastVisibleBar, IndicatorSeries& out);

// What the fractals of every last visible bar follow from, derived once
// from a data set: for bar i, 0 when it is no fractal whatever the last
// visible bar, else the bar from which on it is one (where its right-hand
// search finds the second nearer bar). numBars is -1 until derived.
struct FractalReach {
  int numBars = -1;
  std::vector<int32_t> up, dn;
};

// The same flags, derived from `reach`, which is derived first when it does
// not hold the bars' number of bars. The caller drops it (numBars = -1)
// whenever the bars change.
bool Sys_OV_CalcFractal(const PriceSeries& bars, int lastVisibleBar, IndicatorSeries& out, FractalReach& reach);

// RSI of up bars (Close > Open) against down bars (Close < Open) with the
// length item (PPV item 122, rounded as a 16-bit whole number). A length
// below 1, or not below NumBars, leaves RSI all zero. While only down bars
// have counted, RS is 0 (RSI 0). Trace "Chart: Sys_OV_CalcRSI".
bool Sys_OV_CalcRSI(const PriceSeries& bars, const Variant& lengthItem, IndicatorSeries& out);

// The zone of a bar: +1 when AO and AC both rose from the previous bar, -1
// when both fell, else 0; 0 for bars up to 39. A bar outside the series is
// reported ("Chart: Sys_OV_GreenRed") and answers 0.
int32_t Sys_OV_GreenRed(const IndicatorSeries& ind, int32_t bar);

}  // namespace hv
