// The spike filter's integer comparisons and single-precision sum against
// the plain double-precision form, and the cleaning walk that takes the
// threshold and the largest volume on its way against the separate passes,
// over long random series.
#include "data/spike_filter.h"
#include "support/same_bars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

namespace hv {
namespace {

// Gives 200 times the mean change between neighbouring closes: 100, 101, 103 sum to 3 over 2
// steps, which makes 300. With fewer than two bars there is no step to divide by, so the result is
// 0.
float referenceThreshold(const PriceSeries& s) {
  const int n = s.numBars();
  if (n < 2) return 0.0f;
  float sum = 0.0f;
  for (int i = 2; i <= n; ++i) {
    // The sum is rounded to single precision after each addition. The tests compare results bit by
    // bit, so rounding only at the end would give other values. The subtraction is done in 64 bits
    // because two int32_t can lie further apart than an int32_t holds.
    sum = static_cast<float>(static_cast<double>(sum) +
                             static_cast<double>(std::llabs(int64_t{s.close[i]} - s.close[i - 1])));
  }
  return static_cast<float>(200.0 * static_cast<double>(sum) / static_cast<double>(n - 1));
}

// Replaces a value that is far from both neighbours while these are close to each other: with
// threshold 50, the run 100, 900, 101 becomes 100, 100, 101. It works in place from left to right,
// so a replaced value is the left neighbour of the next one. The first and last bars are only
// read.
void referenceFilter(PriceSeries& s, int first, int last, float threshold) {
  const double t = threshold;
  auto far = [](int32_t x, int32_t y) { return static_cast<double>(std::llabs(int64_t{x} - y)); };
  for (int i = first + 1; i <= last - 1; ++i) {
    for (auto* values : {&s.open, &s.high, &s.low, &s.close}) {
      std::vector<int32_t>& v = *values;
      const int32_t a = v[i - 1], b = v[i], c = v[i + 1];
      // The comparisons are strict, and with a NaN threshold they are all false. A threshold of 0
      // changes nothing either, since no distance is below 0.
      if (far(a, b) > t && far(c, b) > t && far(a, c) < t) v[i] = a;
    }
  }
}

// The largest distance between neighbours of first..last in each price array.
SpikeSteps referenceSteps(const PriceSeries& s, int first, int last) {
  // Starts at zero, which is also the result for a range of one bar or none.
  SpikeSteps steps{};
  const std::vector<int32_t>* arrays[] = {&s.open, &s.high, &s.low, &s.close};
  for (size_t a = 0; a < 4; ++a) {
    for (int i = first + 1; i <= last; ++i) {
      // Two int32_t are at most 4294967295 apart, which just fits in a uint32_t.
      const auto d = static_cast<uint32_t>(std::llabs(int64_t{(*arrays[a])[i]} - (*arrays[a])[i - 1]));
      steps[a] = std::max(steps[a], d);
    }
  }
  return steps;
}

// Comparing the bits demands the very same float, down to its last digit.
uint32_t bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

// Random walks with spikes; scale sets the size of the steps (large scales
// give changes a single cannot hold exactly).
PriceSeries randomSeries(std::mt19937& random, int n, int32_t scale, bool flat) {
  PriceSeries s;
  s.resize(n);
  std::uniform_int_distribution<int32_t> step(-scale, scale);
  std::uniform_int_distribution<int> pick(0, 99);
  for (auto* values : {&s.open, &s.high, &s.low, &s.close}) {
    int64_t p = 1000000;
    for (int i = 1; i <= n; ++i) {
      // The walk itself never takes in a spike, so the next bar returns to its old level. With
      // flat set p stays at 1000000 and only spikes move the values.
      if (!flat) p = std::clamp<int64_t>(p + step(random), -2147483647, 2147483647);
      int64_t v = p;
      const int r = pick(random);
      if (r < 3) v = std::clamp<int64_t>(p + int64_t{step(random)} * 300, -2147483647, 2147483647);  // a spike
      // One bar in a hundred goes to an extreme whose sign depends on the index, so neighbours can
      // be as much as 4294967294 apart.
      if (r == 3) v = i % 2 ? 2147483647 : -2147483647;
      (*values)[static_cast<size_t>(i)] = static_cast<int32_t>(v);
    }
  }
  return s;
}

TEST(SpikeFilter, MatchesTheDoublePrecisionFormOnRandomSeries) {
  std::mt19937 random(3801);
  const int32_t scales[] = {0, 1, 50, 5000, 30000000, 2000000000};
  for (int32_t scale : scales) {
    for (bool flat : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "scale " << scale << (flat ? " flat" : ""));
      const PriceSeries source = randomSeries(random, 20000, scale, flat);
      const float t = spikeThreshold(source);
      ASSERT_EQ(bits(t), bits(referenceThreshold(source)));
      // Besides the series' own threshold these are zero, fractions between whole distances, a
      // value above any possible distance, and NaN.
      const float thresholds[] = {t, 0.0f, 0.5f, 1.0f, 1.5f, 150.25f, 1e12f, std::nanf("")};
      for (float threshold : thresholds) {
        // The ranges 5..6 and 9..9 have no bar between their ends, so nothing may change there.
        for (auto [first, last] : {std::pair{1, 20000}, std::pair{137, 15000}, std::pair{5, 6}, std::pair{9, 9}}) {
          PriceSeries fast = source, slow = source, skipping = source;
          filterSpikes(fast, first, last, threshold);
          // Told how far neighbours lie apart, arrays with no far neighbours go unread.
          filterSpikes(skipping, first, last, threshold, referenceSteps(source, first, last));
          referenceFilter(slow, first, last, threshold);
          for (const PriceSeries* got : {&fast, &skipping}) {
            ASSERT_EQ(got->open, slow.open) << threshold;
            ASSERT_EQ(got->high, slow.high) << threshold;
            ASSERT_EQ(got->low, slow.low) << threshold;
            ASSERT_EQ(got->close, slow.close) << threshold;
          }
        }
      }
    }
  }
  PriceSeries one;
  one.resize(1);
  EXPECT_EQ(spikeThreshold(one), 0.0f);
}

// Thresholds about the largest neighbour distances, some arrays holding
// spikes and others none: the arrays left unread are those the filter
// would not have changed.
TEST(SpikeFilter, ArraysWithNoFarNeighboursStayAsTheyAre) {
  std::mt19937 random(3803);
  std::uniform_int_distribution<int32_t> step(-50, 50);
  std::uniform_int_distribution<int> pick(0, 999);
  for (int round = 0; round < 8; ++round) {
    PriceSeries source;
    source.resize(20000);
    int a = 0;
    for (auto* values : {&source.open, &source.high, &source.low, &source.close}) {
      int32_t p = 1000000;
      for (int i = 1; i <= 20000; ++i) {
        p += step(random);
        // Spreads the spikes differently in each round: round 0 puts them in open and close, round
        // 1 in low, round 2 in high. About 2 bars in 1000 are hit.
        const bool spike = (round + a) % 3 == 0 && pick(random) < 2;
        (*values)[static_cast<size_t>(i)] = spike ? p + step(random) * 40 : p;
      }
      ++a;
    }
    for (auto [first, last] : {std::pair{1, 20000}, std::pair{137, 15000}}) {
      const SpikeSteps steps = referenceSteps(source, first, last);
      for (uint32_t s : steps) {
        // For an array whose largest step is s, thresholds just below s still leave a far pair,
        // while s and s + 0.5 leave none, so that array may be skipped. The other arrays meet the
        // same threshold with steps of their own.
        for (float threshold : {s - 1.0f, s - 0.5f, static_cast<float>(s), s + 0.5f, s / 2.0f, s / 40.0f}) {
          PriceSeries fast = source, slow = source;
          filterSpikes(fast, first, last, threshold, steps);
          referenceFilter(slow, first, last, threshold);
          ASSERT_EQ(fast.open, slow.open) << threshold;
          ASSERT_EQ(fast.high, slow.high) << threshold;
          ASSERT_EQ(fast.low, slow.low) << threshold;
          ASSERT_EQ(fast.close, slow.close) << threshold;
        }
      }
    }
  }
}

// The separate passes the cleaning walk stands in for.
CleanedBars referenceClean(PriceSeries& s, int first, int last) {
  // k is the slot for the next bar kept. It never runs ahead of i, so moving bars down overwrites
  // nothing still to be read.
  int k = first;
  for (int i = first; i <= last; ++i) {
    // Filled before the check below, which does not look at the open, so a bar lacking only its
    // open is kept.
    if (s.open[i] == 0) s.open[i] = s.close[i];
    if (s.high[i] != 0 && s.low[i] != 0 && s.close[i] != 0) {
      if (k != i) {
        s.dates[k] = s.dates[i];
        s.open[k] = s.open[i];
        s.high[k] = s.high[i];
        s.low[k] = s.low[i];
        s.close[k] = s.close[i];
        s.volume[k] = s.volume[i];
      }
      ++k;
    }
  }
  CleanedBars r;
  r.last = k - 1;
  // Taken over the whole series, not first..last. The arrays are not shortened, so slots behind
  // the last kept bar still count: closes 5, 0, 7 become 5, 7, 7 and give 200 x 2 / 2 = 200.
  r.threshold = referenceThreshold(s);
  // An empty range has no largest element to read, hence the check.
  if (r.last >= first) r.largestVolume = *std::max_element(s.volume.begin() + first, s.volume.begin() + r.last + 1);
  r.largestSteps = referenceSteps(s, first, r.last);
  return r;
}

TEST(SpikeFilter, CleaningWalkGivesWhatTheSeparatePassesGive) {
  std::mt19937 random(3802);
  std::uniform_int_distribution<int> pick(0, 99);
  std::uniform_int_distribution<int32_t> volume(-5, 2147483647);
  for (int32_t scale : {0, 50, 30000000, 2000000000}) {
    // A price is zeroed when a draw from 0 to 99 is below zeros / 4 in whole numbers: 5 gives 1
    // percent, 60 gives 15 and 100 gives 25. Both 0 and -1 give none; -1 only selects the
    // hand-placed gaps below.
    for (int zeros : {0, -1, 5, 60, 100}) {
      SCOPED_TRACE(::testing::Message() << "scale " << scale << " zeros " << zeros);
      PriceSeries source = randomSeries(random, 5000, scale, scale == 0);
      for (int i = 0; i <= 5000; ++i) {
        source.dates[static_cast<size_t>(i)] = i * 0.5;
        source.volume[static_cast<size_t>(i)] = volume(random);
        // Zero prices, a missing open alone now and then.
        for (auto* values : {&source.open, &source.high, &source.low, &source.close})
          if (pick(random) < zeros / 4) (*values)[static_cast<size_t>(i)] = 0;
      }
      if (zeros < 0) {  // whole blocks kept, then one bar gone, a missing open before it
        source.open[1200] = 0;
        source.close[3000] = 0;
      }
      // The last range, 9..8, is empty: no bar is visited and the last bar kept comes out as 8,
      // one before first.
      for (auto [first, last] : {std::pair{1, 5000}, std::pair{1, 1}, std::pair{2, 5000}, std::pair{137, 4000},
                                 std::pair{4999, 5000}, std::pair{9, 8}}) {
        PriceSeries fast = source, slow = source;
        const CleanedBars got = cleanBars(fast, first, last);
        const CleanedBars expected = referenceClean(slow, first, last);
        ASSERT_EQ(got.last, expected.last) << first << ".." << last;
        ASSERT_EQ(bits(got.threshold), bits(expected.threshold)) << first << ".." << last;
        ASSERT_EQ(got.largestVolume, expected.largestVolume) << first << ".." << last;
        ASSERT_EQ(got.largestSteps, expected.largestSteps) << first << ".." << last;
        ASSERT_TRUE(test::sameBars(fast, slow));
      }
    }
  }
}

}  // namespace
}  // namespace hv
