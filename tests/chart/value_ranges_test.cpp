#include "chart/value_ranges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "chart/inner_window_layout.h"
#include "chart_fixtures.h"

namespace hv {
namespace {

// Twelve bars, High 100 + i and Low 50 + i; visible bars 3 to 6 unless a
// case says otherwise; every line shown, the ladder shown, margin 8.
struct Fixture {
  PriceSeries bars;
  IndicatorSeries ind;
  SignalTable signals{12};
  PPV ppv{kPPVCount};
  int first = 3, last = 6;
  std::vector<float> yMax = std::vector<float>(7), yMin = std::vector<float>(7);

  Fixture() {
    bars.resize(12);
    for (int i = 1; i <= 12; ++i) {
      bars.high[i] = 100 + i;
      bars.low[i] = 50 + i;
      bars.volume[i] = 10 * i;
    }
    for (auto* v : {&ind.Jaw, &ind.Teeth, &ind.Lips, &ind.AligUp, &ind.AligDn}) v->assign(21, 0.0f);
    for (auto* v : {&ind.PurpleLine, &ind.AO, &ind.AC, &ind.RSI}) v->assign(13, 0.0f);
    for (int item : {ppv::PPVOVCallsShow, ppv::PPVOVBLShortShow, ppv::PPVOVBLMediumShow, ppv::PPVOVBLLongShow,
                     ppv::PPVOVBLPurpleShow})
      ppv[item] = "1";
    ppv[ppv::RightMargin] = "8";
  }
  void run() { setPaneValueRanges(bars, ind, signals, ppv, first, last, yMax, yMin); }
};

TEST(PaneValueRanges, PricePane) {
  struct Case {
    const char* name;
    std::function<void(Fixture&)> setup;
    float hi, lo;
  };
  const Case cases[] = {
      {"bars only", [](Fixture&) {}, 106, 53},
      {"lines from the second visible bar on",
       [](Fixture& f) {
         f.ind.Jaw[3] = 500;  // bar `first` takes no part
         f.ind.Jaw[4] = 300;
         f.ind.Teeth[5] = 20;
       },
       300, 20},
      {"switched-off lines take no part",
       [](Fixture& f) {
         f.ind.Jaw[4] = 300;
         f.ind.Teeth[5] = 20;
         f.ppv[ppv::PPVOVBLLongShow] = int32_t{0};
         f.ppv[ppv::PPVOVBLMediumShow] = "0";
       },
       106, 53},
      {"values enter rounded half to even",
       [](Fixture& f) {
         f.ind.Lips[5] = 200.5f;
         f.ind.Lips[6] = 10.5f;
       },
       200, 10},
      {"purple line of a visible bar", [](Fixture& f) { f.ind.PurpleLine[4] = 400; }, 400, 53},
      {"purple line switched off",
       [](Fixture& f) {
         f.ind.PurpleLine[4] = 400;
         f.ppv[ppv::PPVOVBLPurpleShow] = int32_t{0};
       },
       106, 53},
      {"purple line never beyond the last visible bar", [](Fixture& f) { f.ind.PurpleLine[7] = 7000; }, 106, 53},
      {"entry stops of the last visible bar",
       [](Fixture& f) {
         f.signals(1, 6) = 1000;
         f.signals(9, 6) = -40;  // greyed: its magnitude counts
         f.signals(2, 5) = 5000;  // another bar's stop does not
       },
       1000, 40},
      {"entry stops without the ladder",
       [](Fixture& f) {
         f.signals(1, 6) = 1000;
         f.ppv[ppv::PPVOVCallsShow] = "0";
       },
       106, 53},
      {"one bar whose High equals its Low",
       [](Fixture& f) {
         f.first = f.last = 6;
         f.bars.high[6] = f.bars.low[6] = 56;
         f.ppv[ppv::RightMargin] = int32_t{0};
       },
       57, 55},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    c.setup(f);
    f.run();
    EXPECT_EQ(f.yMax[pane::Price], c.hi);
    EXPECT_EQ(f.yMin[pane::Price], c.lo);
  }
}

TEST(PaneValueRanges, MarginSlotsByRightMargin) {
  // Last visible bar 6: Jaw reaches slot 14 (6 + 8), Teeth 11, Lips 9;
  // AligUp 11 (6 + 5) and AligDn 9 (6 + 3).
  struct Case {
    Variant margin;
    float priceHi, gatorHi, gatorLo;
  };
  const Case cases[] = {
      {Variant(int32_t{20}), 900, 50, -30}, {Variant("8"), 900, 50, -30}, {Variant(int32_t{7}), 800, 50, -30},
      {Variant(int32_t{5}), 800, 50, -30},  {Variant(int32_t{3}), 700, 30, -30}, {Variant(int32_t{0}), 106, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CStr(c.margin));
    Fixture f;
    f.ind.Jaw[14] = 900;
    f.ind.Teeth[11] = 800;
    f.ind.Teeth[12] = 5000;  // beyond Teeth's 5 slots
    f.ind.Lips[9] = 700;
    f.ind.Lips[10] = 6000;   // beyond Lips's 3 slots
    f.ind.AligUp[9] = 30;
    f.ind.AligUp[11] = 50;
    f.ind.AligUp[12] = 90;   // beyond AligUp's 5 slots
    f.ind.AligDn[9] = 30;
    f.ind.AligDn[10] = 80;   // beyond AligDn's 3 slots
    f.ppv[ppv::RightMargin] = c.margin;
    f.run();
    EXPECT_EQ(f.yMax[pane::Price], c.priceHi);
    EXPECT_EQ(f.yMax[pane::Gator], c.gatorHi);
    EXPECT_EQ(f.yMin[pane::Gator], c.gatorLo);
  }
}

TEST(PaneValueRanges, OscillatorVolumeAndRsiPanes) {
  Fixture f;
  f.run();
  // All-zero oscillators: the range is widened to 1 .. -1.
  for (int kind : {pane::AO, pane::AC, pane::Gator}) {
    EXPECT_EQ(f.yMax[kind], 1) << kind;
    EXPECT_EQ(f.yMin[kind], -1) << kind;
  }
  EXPECT_EQ(f.yMax[pane::RSI], 110);
  EXPECT_EQ(f.yMin[pane::RSI], -10);
  EXPECT_EQ(f.yMax[pane::Volume], 60);  // largest volume of bars 3..6
  EXPECT_EQ(f.yMin[pane::Volume], -1);

  f.ind.AO[4] = 2.5f;   // rounds to 2
  f.ind.AO[5] = -3.5f;  // rounds to -4
  f.ind.AO[7] = 99;     // not visible
  f.ind.AC[3] = 7;      // AC counts from the first visible bar
  f.ind.AligUp[3] = 12;
  f.ind.AligDn[6] = 4;
  for (int i = 1; i <= 12; ++i) f.bars.volume[i] = 0;
  f.run();
  EXPECT_EQ(f.yMax[pane::AO], 2);
  EXPECT_EQ(f.yMin[pane::AO], -4);
  EXPECT_EQ(f.yMax[pane::AC], 7);
  EXPECT_EQ(f.yMin[pane::AC], 0);  // 0 always lies inside
  EXPECT_EQ(f.yMax[pane::Gator], 12);
  EXPECT_EQ(f.yMin[pane::Gator], -4);
  EXPECT_EQ(f.yMax[pane::Volume], 1);
}

// The fast ranges of f against the walk's on a copy of it: the same error
// (which it gives) and the same ends.
int expectFastAsWalk(Fixture& f) {
  Fixture walk = f;
  auto errorOf = [](const std::function<void()>& run) {
    try {
      run();
    } catch (const RuntimeError& e) {
      return e.number();
    }
    return 0;
  };
  const int fastError = errorOf([&] { f.run(); });
  const int walkError = errorOf([&] {
    setPaneValueRangesWalk(walk.bars, walk.ind, walk.signals, walk.ppv, walk.first, walk.last, walk.yMax, walk.yMin);
  });
  EXPECT_EQ(fastError, walkError);
  if (fastError == walkError) {
    EXPECT_EQ(f.yMax, walk.yMax);
    EXPECT_EQ(f.yMin, walk.yMin);
  }
  return fastError;
}

// The fast ranges are the walk's over random series with zeros, halves,
// NaN, short series and overflowing values, for random views, margins and
// switches: the same ends, or the same error.
TEST(PaneValueRanges, FastRangesMatchTheWalk) {
  std::mt19937 random(5);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 400; ++round) {
    Fixture f;
    const int n = 12;
    for (int i = 1; i <= n; ++i) {
      f.bars.high[i] = 100 + pick(60);
      f.bars.low[i] = f.bars.high[i] - pick(50);
      f.bars.volume[i] = pick(1000);
    }
    auto value = [&]() -> float {
      switch (pick(12)) {
        case 0: return 0;
        case 1: return -0.0f;
        case 2: return std::nanf("");
        case 3: return pick(2) ? 3e9f : -3e9f;
        case 4: return 100.5f + pick(40);
        default: return static_cast<float>(pick(400) - 100) / 4;
      }
    };
    for (auto* v : {&f.ind.Jaw, &f.ind.Teeth, &f.ind.Lips, &f.ind.AligUp, &f.ind.AligDn, &f.ind.PurpleLine,
                    &f.ind.AO, &f.ind.AC}) {
      v->assign(static_cast<size_t>(pick(3) == 0 ? 8 + pick(12) : 21), 0.0f);
      for (float& x : *v)
        if (pick(3) != 0) x = pick(30) == 0 ? value() : static_cast<float>(pick(300) - 50) / 2;
      for (float& x : *v)
        if (pick(40) == 0) x = value();
    }
    for (int item : {ppv::PPVOVCallsShow, ppv::PPVOVBLShortShow, ppv::PPVOVBLMediumShow, ppv::PPVOVBLLongShow,
                     ppv::PPVOVBLPurpleShow})
      f.ppv[item] = pick(2) ? "1" : "0";
    f.ppv[ppv::RightMargin] = std::to_string(pick(12) - 2);
    f.first = 1 + pick(n);
    f.last = f.first + pick(n - f.first + 1);
    SCOPED_TRACE(round);
    expectFastAsWalk(f);
  }
}

// Long views are taken in parts, eight values at a time: the same ends as
// the walk, with zeros and NaN anywhere and the extremes also in the last
// few values, which are taken one at a time; an infinity raises the same
// error.
TEST(PaneValueRanges, LongViewsMatchTheWalk) {
  std::mt19937 random(11);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int n = 300007;
  for (int round = 0; round < 6; ++round) {
    Fixture f;
    f.bars.resize(n);
    f.signals = SignalTable(n);
    for (int i = 1; i <= n; ++i) {
      f.bars.high[i] = 100000 + pick(600);
      f.bars.low[i] = f.bars.high[i] - pick(500);
      f.bars.volume[i] = pick(100000);
    }
    for (auto* v : {&f.ind.Jaw, &f.ind.Teeth, &f.ind.Lips, &f.ind.AligUp, &f.ind.AligDn, &f.ind.PurpleLine,
                    &f.ind.AO, &f.ind.AC}) {
      v->assign(static_cast<size_t>(n) + 9, 0.0f);
      for (float& x : *v) {
        switch (pick(round < 3 ? 2000 : 8)) {
          case 0: x = std::nanf(""); break;
          case 1: x = -0.0f; break;
          case 2: x = 0; break;
          default: x = static_cast<float>(pick(2000000) - 1000000) / 8;
        }
      }
      // An extreme near the end of the view, where the values are taken one
      // at a time.
      if (round % 2 == 1) (*v)[static_cast<size_t>(n - 2)] = static_cast<float>(pick(2) ? 3e6 : -3e6);
    }
    if (round == 5)  // only zeros and NaN: no value takes part
      for (float& x : f.ind.AO) x = pick(2) ? 0.0f : std::nanf("");
    if (round == 4) f.ind.AC[200000] = -HUGE_VALF;
    f.first = 1 + pick(1000);
    f.last = n - pick(3);
    SCOPED_TRACE(round);
    EXPECT_EQ(expectFastAsWalk(f) != 0, round == 4);
  }
}

}  // namespace
}  // namespace hv
