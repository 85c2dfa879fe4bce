#include "chart/indicators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "chart_fixtures.h"

namespace hv {
namespace {

using test::makeBars;
using test::ReportCapture;
using test::walkBars;

// --- A plain bar-by-bar reference, written from the rules: every step in
// double precision, every stored value and running sum rounded to single.

float sgl(double x) { return static_cast<float>(x); }

double refMedian(const PriceSeries& b, int j) { return b.low[j] + static_cast<double>(b.high[j] - b.low[j]) / 2; }

std::vector<float> refLine(const PriceSeries& b, int p, int s) {
  const int n = b.numBars();
  std::vector<float> line(static_cast<size_t>(n) + 9, 0.0f);
  if (n <= p) return line;
  float sum = 0;
  for (int j = 1; j <= p; ++j) sum = sgl(double(sum) + refMedian(b, j));
  float avg = sgl(double(sum) / p);
  for (int i = p + 1; i <= n; ++i) {
    sum = sgl(double(sum) - double(avg) + refMedian(b, i));
    avg = sgl(double(sum) / p);
    line[static_cast<size_t>(i + s)] = avg;
  }
  return line;
}

std::vector<float> refPurple(const PriceSeries& b) {
  const int n = b.numBars();
  std::vector<float> line(static_cast<size_t>(n) + 1, 0.0f);
  for (int i = 6; i <= n; ++i) {
    const int32_t sum = b.close[i - 4] + b.close[i - 3] + b.close[i - 2] + b.close[i - 1] + b.close[i];
    line[static_cast<size_t>(i)] = sgl(double(static_cast<float>(sum)) / 5);
  }
  return line;
}

std::vector<float> refAO(const PriceSeries& b) {
  const int n = b.numBars();
  std::vector<float> ao(static_cast<size_t>(n) + 1, 0.0f);
  if (n <= 34) return ao;
  for (int i = 34; i <= n; ++i) {
    float s5 = 0, s34 = 0;
    for (int j = i - 4; j <= i; ++j) s5 = sgl(double(s5) + (double(b.high[j]) + b.low[j]) / 2);
    for (int j = i - 33; j <= i; ++j) s34 = sgl(double(s34) + (double(b.high[j]) + b.low[j]) / 2);
    ao[static_cast<size_t>(i)] = sgl(double(sgl(double(s5) / 5)) - double(sgl(double(s34) / 34)));
  }
  return ao;
}

std::vector<float> refAC(const PriceSeries& b) {
  const int n = b.numBars();
  std::vector<float> ao = refAO(b), ac(static_cast<size_t>(n) + 1, 0.0f);
  if (n <= 34) return ac;
  for (int i = 39; i <= n; ++i) {
    float s = 0;
    for (int j = i - 4; j <= i; ++j) s = sgl(double(s) + ao[static_cast<size_t>(j)]);
    ac[static_cast<size_t>(i)] = sgl(double(ao[static_cast<size_t>(i)]) - double(s) / 5);
  }
  return ac;
}

std::vector<float> refRSI(const PriceSeries& b, int n) {
  const int bars = b.numBars();
  std::vector<float> r(static_cast<size_t>(bars) + 1, 0.0f);
  if (n < 1 || bars <= n) return r;
  double u = 0, d = 0, rs = 0, k = 2.0 / (n + 1);
  auto ratio = [&] {
    if (u > 0 && d > 0) rs = u / d;
    else if (u > 0) rs = u;
    else if (d > 0) rs = 0;
  };
  for (int i = 1; i <= n; ++i) {
    if (b.close[i] > b.open[i]) u = u - (u - b.close[i]) * k;
    if (b.close[i] < b.open[i]) d = d - (d - b.close[i]) * k;
  }
  if (u > 0) u = u - (u - b.close[n]) * k;
  if (d > 0) d = d - (d - b.close[n]) * k;
  ratio();
  r[static_cast<size_t>(n)] = sgl(100 - 100 / (1 + rs));
  for (int i = n + 1; i <= bars; ++i) {
    for (int j = i; j >= i - n + 1; --j) {
      if (b.close[j] > b.open[j]) u = u + b.close[j];
      if (b.close[j] < b.open[j]) d = d + b.close[j];
    }
    if (u > 0) u = u / n;
    if (d > 0) d = d / n;
    ratio();
    r[static_cast<size_t>(i)] = sgl(100 - 100 / (1 + rs));
  }
  return r;
}

// Index of the first element that differs bit for bit, -1 when equal.
int firstDifference(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size()) return -2;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0) return static_cast<int>(i);
  return -1;
}

// Indices holding a non-zero value.
template <typename T>
std::set<int> definedAt(const std::vector<T>& v) {
  std::set<int> s;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] != 0) s.insert(static_cast<int>(i));
  return s;
}

std::set<int> span(int first, int last) {
  std::set<int> s;
  for (int i = first; i <= last; ++i) s.insert(i);
  return s;
}

TEST(Indicators, MatchPlainReferenceBitForBit) {
  // 150 bars cover several eight-bar AO blocks and a tail; 77 bars another
  // tail length.
  for (auto [n, seed] : {std::pair{150, 7u}, std::pair{77, 99u}}) {
    SCOPED_TRACE(n);
    const PriceSeries b = walkBars(n, seed);
    IndicatorSeries ind;
    calcBarIndicators(b, ind);
    EXPECT_EQ(firstDifference(ind.Jaw, refLine(b, 13, 8)), -1);
    EXPECT_EQ(firstDifference(ind.Teeth, refLine(b, 8, 5)), -1);
    EXPECT_EQ(firstDifference(ind.Lips, refLine(b, 5, 3)), -1);
    EXPECT_EQ(firstDifference(ind.PurpleLine, refPurple(b)), -1);
    EXPECT_EQ(firstDifference(ind.AO, refAO(b)), -1);
    EXPECT_EQ(firstDifference(ind.AC, refAC(b)), -1);

    // AC computed on its own (its own AO copy) gives the same series.
    IndicatorSeries alone;
    ASSERT_TRUE(Sys_OV_CalcAC(b, alone));
    EXPECT_EQ(firstDifference(alone.AC, ind.AC), -1);

    // Gator: |Jaw - Teeth| where both are defined (22 .. n + 5), |Jaw - Lips|
    // at 22 .. n + 3; the slots beyond stay 0.
    EXPECT_EQ(definedAt(ind.AligUp), span(22, n + 5));
    EXPECT_EQ(definedAt(ind.AligDn), span(22, n + 3));
    for (int i = 22; i <= n + 5; ++i)
      ASSERT_EQ(ind.AligUp[i], sgl(std::fabs(double(ind.Jaw[i]) - ind.Teeth[i]))) << i;

    for (int len : {1, 2, 9, 14}) {
      ASSERT_TRUE(Sys_OV_CalcRSI(b, Variant(int32_t(len)), ind));
      EXPECT_EQ(firstDifference(ind.RSI, refRSI(b, len)), -1) << "length " << len;
    }
  }
}

TEST(Indicators, HandComputedValuesForAStraightMedian) {
  // Median of bar j is j (High j + 1, Low j - 1); closes equal the median.
  std::vector<int32_t> hi, lo;
  for (int j = 1; j <= 40; ++j) {
    hi.push_back(j + 1);
    lo.push_back(j - 1);
  }
  IndicatorSeries ind;
  calcBarIndicators(makeBars(hi, lo), ind);
  // Lips: bars 1..5 sum to 15 (avg 3); bar 6: 15 - 3 + 6 = 18, avg 3.6, at 6 + 3.
  EXPECT_EQ(ind.Lips[9], 3.6f);
  EXPECT_EQ(ind.PurpleLine[6], 4.0f);  // (2 + 3 + 4 + 5 + 6) / 5
  EXPECT_EQ(ind.PurpleLine[5], 0.0f);  // bar 5 has five closes but stays 0
  // AO: the 5-bar mean is i - 2, the 34-bar mean i - 16.5.
  for (int i = 34; i <= 40; ++i) EXPECT_EQ(ind.AO[i], 14.5f) << i;
  // A constant AO leaves AC at 0, which reads as not defined.
  EXPECT_TRUE(definedAt(ind.AC).empty());
}

TEST(Indicators, DefinedRangesByNumberOfBars) {
  struct Case {
    int n;
    std::set<int> jaw, teeth, lips, ao, ac;
  };
  const Case cases[] = {
      {13, {}, span(14, 18), span(9, 16), {}, {}},
      {14, {22}, span(14, 19), span(9, 17), {}, {}},
      {34, span(22, 42), span(14, 39), span(9, 37), {}, {}},
      {35, span(22, 43), span(14, 40), span(9, 38), {34, 35}, {}},
      {39, span(22, 47), span(14, 44), span(9, 42), span(34, 39), {39}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // A rising curve: every line and oscillator value is non-zero.
    std::vector<int32_t> hi, lo;
    for (int i = 1; i <= c.n; ++i) {
      lo.push_back(1000 + 3 * i * i);
      hi.push_back(1010 + 3 * i * i);
    }
    IndicatorSeries ind;
    calcBarIndicators(makeBars(hi, lo), ind);
    EXPECT_EQ(ind.Jaw.size(), size_t(c.n + 9));
    EXPECT_EQ(ind.AO.size(), size_t(c.n + 1));
    EXPECT_EQ(definedAt(ind.Jaw), c.jaw);
    EXPECT_EQ(definedAt(ind.Teeth), c.teeth);
    EXPECT_EQ(definedAt(ind.Lips), c.lips);
    EXPECT_EQ(definedAt(ind.AO), c.ao);
    EXPECT_EQ(definedAt(ind.AC), c.ac);
  }
}

TEST(Indicators, ZoneRule) {
  IndicatorSeries ind;
  ind.AO.assign(46, 0.0f);
  ind.AC.assign(46, 0.0f);
  // bar: AO(bar-1), AO(bar), AC(bar-1), AC(bar) -> zone
  struct Case {
    int bar;
    float ao0, ao1, ac0, ac1;
    int zone;
  };
  const Case cases[] = {
      {39, 1, 2, 1, 2, 0},   // up to bar 39 always 0
      {40, 1, 2, 1, 2, 1},   // both rose
      {41, 2, 1, 2, 1, -1},  // both fell
      {42, 1, 2, 2, 1, 0},   // mixed
      {43, 1, 1, 1, 2, 0},   // AO tie
      {45, -1, -0.5f, -3, -2.5f, 1},
  };
  for (const Case& c : cases) {
    ind.AO[c.bar - 1] = c.ao0;
    ind.AO[c.bar] = c.ao1;
    ind.AC[c.bar - 1] = c.ac0;
    ind.AC[c.bar] = c.ac1;
    EXPECT_EQ(Sys_OV_GreenRed(ind, c.bar), c.zone) << c.bar;
  }
  ReportCapture reports;
  EXPECT_EQ(Sys_OV_GreenRed(ind, 46), 0);
  EXPECT_TRUE(reports.reported("Chart: Sys_OV_GreenRed", 9));
}

TEST(Indicators, Fractals) {
  // Up cases use a flat Low (no down fractals), down cases a flat High.
  struct Case {
    const char* name;
    std::vector<int32_t> highs, lows;
    int last;
    std::set<int> up, down;
  };
  const Case cases[] = {
      {"last visible bar 4", {5, 3, 2, 9}, {}, 4, {}, {}},
      {"up at bar 4", {5, 3, 2, 9, 4, 1}, {}, 6, {4}, {}},
      {"bar 1 is never examined by the up test", {3, 2, 9, 4, 1}, {}, 5, {}, {}},
      {"bar 1 is examined by the down test", {}, {7, 8, 1, 6, 9}, 5, {}, {3}},
      {"equal highs: the right one of the pair", {1, 10, 12, 15, 15, 13, 11}, {}, 7, {5}, {}},
      {"equal lows: the right one of the pair", {}, {10, 8, 5, 5, 7, 9}, 6, {}, {4}},
      {"a higher high on the right ends the test", {1, 2, 3, 9, 8, 10, 7, 6}, {}, 8, {6}, {}},
      {"equal highs inside either search", {1, 2, 3, 9, 5, 9, 4, 3}, {}, 8, {4, 6}, {}},
      {"judged from the last visible bar only", {1, 2, 3, 9, 4, 3, 8}, {}, 5, {}, {}},
      {"same bars with one more visible", {1, 2, 3, 9, 4, 3, 8}, {}, 6, {4}, {}},
      {"bars L - 1 and L are never flagged", {1, 2, 3, 4, 9, 1}, {}, 6, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t n = std::max(c.highs.size(), c.lows.size());
    std::vector<int32_t> hi = c.highs.empty() ? std::vector<int32_t>(n, 100) : c.highs;
    std::vector<int32_t> lo = c.lows.empty() ? std::vector<int32_t>(n, 0) : c.lows;
    IndicatorSeries ind;
    ASSERT_TRUE(Sys_OV_CalcFractal(makeBars(hi, lo), c.last, ind));
    EXPECT_EQ(ind.FracUp.size(), size_t(c.last + 1));
    EXPECT_EQ(ind.FracDn.size(), size_t(c.last + 1));
    EXPECT_EQ(definedAt(ind.FracUp), c.up);
    EXPECT_EQ(definedAt(ind.FracDn), c.down);
  }
}

TEST(Indicators, FractalsOnLongEqualRunsStayLinear) {
  // A plateau of 100,000 equal highs with lower bars around it: a quadratic
  // search would take minutes; the flags are those of the rule.
  const int n = 100000;
  std::vector<int32_t> hi(n, 50), lo(n, 0);
  hi[0] = 10, hi[1] = 20, hi[2] = 30, hi[n - 2] = 20, hi[n - 1] = 10;
  IndicatorSeries ind;
  ASSERT_TRUE(Sys_OV_CalcFractal(makeBars(hi, lo), n, ind));
  EXPECT_EQ(definedAt(ind.FracUp), std::set<int>{n - 2});
}

TEST(Indicators, RsiLengthsAndSpecialSeries) {
  auto upDown = [](int n) {  // alternating rising and falling bars
    std::vector<int32_t> hi(n, 120), lo(n, 80), op(n), cl(n);
    for (int i = 0; i < n; ++i) {
      op[i] = i % 2 ? 110 : 90;
      cl[i] = i % 2 ? 90 : 110;
    }
    return makeBars(hi, lo, op, cl);
  };
  auto sameDirection = [](int n, int32_t open, int32_t close) {
    return makeBars(std::vector<int32_t>(n, 120), std::vector<int32_t>(n, 80), std::vector<int32_t>(n, open),
                    std::vector<int32_t>(n, close));
  };
  struct Case {
    const char* name;
    PriceSeries bars;
    Variant length;
    std::set<int> defined;
  };
  const Case cases[] = {
      {"length 9 over 9 bars", upDown(9), Variant(int32_t(9)), {}},
      {"length 9 over 10 bars", upDown(10), Variant(int32_t(9)), {9, 10}},
      {"length as text", upDown(10), Variant("9"), {9, 10}},
      {"length 0", upDown(20), Variant(int32_t(0)), {}},
      {"negative length", upDown(20), Variant(int32_t(-3)), {}},
      {"close equals open everywhere", sameDirection(20, 100, 100), Variant(int32_t(9)), {}},
      {"only falling bars: RS is 0", sameDirection(20, 110, 90), Variant(int32_t(9)), {}},
      {"only rising bars", sameDirection(20, 90, 110), Variant(int32_t(9)), span(9, 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IndicatorSeries ind;
    ASSERT_TRUE(Sys_OV_CalcRSI(c.bars, c.length, ind));
    EXPECT_EQ(ind.RSI.size(), size_t(c.bars.numBars() + 1));
    EXPECT_EQ(definedAt(ind.RSI), c.defined);
    for (float v : ind.RSI) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LE(v, 100.0f);
    }
  }
  // Rising bars only: RS is the up value itself, so the RSI is close to 100.
  IndicatorSeries ind;
  Sys_OV_CalcRSI(sameDirection(20, 90, 110), Variant(int32_t(9)), ind);
  EXPECT_GT(ind.RSI[20], 99.0f);

  // A half length rounds to even: 2.5 is 2.
  const PriceSeries walk = walkBars(40);
  Sys_OV_CalcRSI(walk, Variant(2.5), ind);
  EXPECT_EQ(firstDifference(ind.RSI, refRSI(walk, 2)), -1);

  // A length that is no number is reported; RSI stays all zero.
  ReportCapture reports;
  EXPECT_FALSE(Sys_OV_CalcRSI(walk, Variant("nine"), ind));
  EXPECT_TRUE(reports.reported("Chart: Sys_OV_CalcRSI", 13));
  EXPECT_TRUE(definedAt(ind.RSI).empty());
}

// Long histories against the plain reference: a random walk, the same with
// flat stretches (every price equal, so no bar is up or down and the RSI's
// carried values only decay), prices too large for the medians to be
// singles, and a history that crosses that size. Long enough for the RSI to
// run its stretches side by side and in parts at once, and for flat
// stretches to fall on their seams.
TEST(Indicators, LongHistoriesMatchPlainReferenceBitForBit) {
  const int n = 120000;
  auto flat = [](PriceSeries b, int every, int len) {
    for (int at = every / 3; at + len <= b.numBars(); at += every)
      for (int k = at; k < at + len; ++k) b.open[k] = b.high[k] = b.low[k] = b.close[k] = b.close[at];
    return b;
  };
  PriceSeries crossing = walkBars(n, 5, 8000000);
  for (int k = n / 2; k <= n; ++k)
    for (std::vector<int32_t>* v : {&crossing.open, &crossing.high, &crossing.low, &crossing.close}) (*v)[k] += 4000000;
  struct Case {
    const char* name;
    PriceSeries bars;
  };
  const Case cases[] = {
      {"random walk", walkBars(n, 2024)},
      {"flat stretches", flat(walkBars(n, 77), 15000, 3000)},
      {"mostly flat", flat(walkBars(n, 78), 400, 390)},
      {"large prices", walkBars(n, 31, 40000000)},
      {"crossing the single range", crossing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IndicatorSeries ind;
    calcBarIndicators(c.bars, ind);
    EXPECT_EQ(firstDifference(ind.Jaw, refLine(c.bars, 13, 8)), -1);
    EXPECT_EQ(firstDifference(ind.Teeth, refLine(c.bars, 8, 5)), -1);
    EXPECT_EQ(firstDifference(ind.Lips, refLine(c.bars, 5, 3)), -1);
    EXPECT_EQ(firstDifference(ind.PurpleLine, refPurple(c.bars)), -1);
    EXPECT_EQ(firstDifference(ind.AO, refAO(c.bars)), -1);
    EXPECT_EQ(firstDifference(ind.AC, refAC(c.bars)), -1);
    // The longest lengths on the random walk only: the reference walks
    // every bar's whole window.
    std::vector<int> lengths = {1, 3, 4, 9, 14, 60};
    if (&c == &cases[0]) lengths.insert(lengths.end(), {1024, 1025});
    for (int len : lengths) {
      ASSERT_TRUE(Sys_OV_CalcRSI(c.bars, Variant(int32_t(len)), ind));
      EXPECT_EQ(firstDifference(ind.RSI, refRSI(c.bars, len)), -1) << "length " << len;
    }
  }
}

// The fractals of every last visible bar derived from the reach of the
// whole history are those judged from the visible bars, on a random walk
// and on histories full of equal highs and lows and flat stretches.
TEST(Indicators, FractalsFromReachMatchJudgedFromVisibleBars) {
  const int n = 1500;
  PriceSeries ties = walkBars(n, 9);
  for (int k = 3; k <= n; ++k) {
    if (k % 3 == 0) ties.high[k] = ties.high[k - 2];
    if (k % 4 == 0) ties.low[k] = ties.low[k - 2];
    if (k % 5 == 0) ties.high[k] = ties.high[k - 1];
    if (k % 7 == 0) ties.low[k] = ties.low[k - 1];
  }
  PriceSeries flat = walkBars(n, 10);
  for (int k = 200; k <= n; k += 300)
    for (int j = k; j < k + 120 && j <= n; ++j) flat.high[j] = flat.low[j] = flat.high[k];
  for (const PriceSeries& b : {walkBars(n, 8), ties, flat}) {
    FractalReach reach;
    for (int last = 0; last <= n; ++last) {
      IndicatorSeries judged, derived;
      ASSERT_TRUE(Sys_OV_CalcFractal(b, last, judged));
      ASSERT_TRUE(Sys_OV_CalcFractal(b, last, derived, reach));
      ASSERT_EQ(derived.FracUp, judged.FracUp) << last;
      ASSERT_EQ(derived.FracDn, judged.FracDn) << last;
    }
  }
  // A last visible bar outside the bars is reported as before.
  ReportCapture reports;
  FractalReach reach;
  IndicatorSeries ind;
  EXPECT_FALSE(Sys_OV_CalcFractal(walkBars(10), 11, ind, reach));
  EXPECT_TRUE(reports.reported("Chart: Sys_OV_CalcFractal", 9));
}

TEST(Indicators, OverflowingSumsAreReportedNotWrapped) {
  // High + Low of bar 50 does not fit 32 bits (High - Low does).
  {
    PriceSeries b = walkBars(60);
    b.high[50] = 1500000000;
    b.low[50] = 1400000000;
    ReportCapture reports;
    IndicatorSeries ind;
    calcBarIndicators(b, ind);
    EXPECT_TRUE(reports.reported("Chart: Sys_OV_CalcAO", 6));
    EXPECT_TRUE(reports.reported("Chart: Sys_OV_CalcAC", 6));
    const std::vector<float> ref = refAO(walkBars(60));
    EXPECT_EQ(definedAt(ind.AO), span(34, 49));
    for (int i = 34; i <= 49; ++i) EXPECT_EQ(ind.AO[i], ref[i]) << i;
    EXPECT_TRUE(definedAt(ind.AC).empty());
    EXPECT_EQ(firstDifference(ind.Jaw, refLine(b, 13, 8)), -1);  // the balance lines are unaffected
  }
  // Five closes whose 32-bit sum overflows at bar 22: the purple line keeps
  // bars 6 to 21; the three lines before it are complete.
  {
    PriceSeries b = walkBars(40);
    for (int i : {20, 21, 22}) b.close[i] = 1000000000;
    ReportCapture reports;
    IndicatorSeries ind;
    EXPECT_FALSE(sys_OV_CalcBL(b, ind));
    EXPECT_TRUE(reports.reported("Chart: sys_OV_CalcBL", 6));
    EXPECT_EQ(definedAt(ind.PurpleLine), span(6, 21));
    EXPECT_EQ(firstDifference(ind.Lips, refLine(b, 5, 3)), -1);
  }
  // High - Low of bar 30 does not fit: the Jaw keeps bars 14 to 29 (indices
  // 22 to 37), the later lines stay zero.
  {
    PriceSeries b = walkBars(40);
    b.high[30] = 2000000000;
    b.low[30] = -2000000000;
    ReportCapture reports;
    IndicatorSeries ind;
    EXPECT_FALSE(sys_OV_CalcBL(b, ind));
    EXPECT_TRUE(reports.reported("Chart: sys_OV_CalcBL", 6));
    EXPECT_EQ(definedAt(ind.Jaw), span(22, 37));
    EXPECT_TRUE(definedAt(ind.Teeth).empty());
    EXPECT_TRUE(definedAt(ind.PurpleLine).empty());
  }
}

}  // namespace
}  // namespace hv
