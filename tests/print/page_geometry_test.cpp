#include "print/page_geometry.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/dates.h"
#include "base/load_request.h"

namespace hv {
namespace {

PPV visible(int first, int last, int margin) {
  PPV ppv(kPPVCount);
  ppv[ppv::FirstVisibleBar] = int32_t{first};
  ppv[ppv::LastVisibleBar] = int32_t{last};
  ppv[ppv::RightMargin] = int32_t{margin};
  ppv[ppv::LeftScaleShow] = int32_t{0};
  ppv[ppv::RightScaleShow] = int32_t{0};
  ppv[ppv::PPVOVCallsShow] = int32_t{0};
  return ppv;
}

TEST(PageScalesTest, ReservesAndTheLadderRoom) {
  constexpr double W = 15840;  // 11 inches
  const double C = 2000 / W, reserve = 1106.25 / W;
  struct Case {
    const char* what;
    int left, right, ladder;
    bool priceShown;
    double pageWidth, axisWidth;  // in multiples of N
  } cases[] = {
      {"no scales, no ladder: the bars fill the page", 0, 0, 0, true, 1, 1},
      {"both scales", 1, 1, 0, true, 1 + 2 * reserve, 1 + 2 * reserve},
      {"ladder beside a shown price pane", 0, 1, 1, true, (1 + C) * (1 + reserve), 1 + reserve},
      // With the price pane hidden no ladder prints: the bars of the panes
      // stay under their dates.
      {"ladder set, price pane hidden", 0, 1, 1, false, 1 + reserve, 1 + reserve},
  };
  for (const Case& c : cases) {
    PPV ppv = visible(11, 40, 10);
    ppv[ppv::LeftScaleShow] = int32_t{c.left};
    ppv[ppv::RightScaleShow] = int32_t{c.right};
    ppv[ppv::PPVOVCallsShow] = int32_t{c.ladder};
    const PageScales s = pageScales(ppv, W, c.priceShown);
    const double N = 40 - 11 + 1 + 10;
    EXPECT_NEAR(s.pageWidth, N * c.pageWidth, 1e-4) << c.what;
    EXPECT_NEAR(s.axisWidth, N * c.axisWidth, 1e-4) << c.what;
    EXPECT_EQ(s.paneLeft, s.pageLeft) << c.what;
    EXPECT_EQ(s.paneWidth, s.pageWidth) << c.what;
    EXPECT_NEAR(s.axisLeft, 10.5 - c.left * reserve * N, 1e-4) << c.what;
    // The bars' share of the page: W / (W + L + R), less the ladder's.
    EXPECT_NEAR(N / s.pageWidth, 1 / ((1 + (c.ladder && c.priceShown ? C : 0)) * (1 + (c.left + c.right) * reserve)),
                1e-6)
        << c.what;
  }
}

TEST(PrintLineWidthTest, FromTheBarDensity) {
  struct Case {
    int thick, thickness, first, last, margin;
    double W;
    int width;
  } cases[] = {
      {0, 50, 1, 10, 0, 15840, 1},             // thick lines off
      {1, 5, 1, 101, 0, 10000, 1},             // x = 100: the first row
      {1, 5, 1, 100, 0, 10000, 2},             // x = 101.01
      {1, 10, 1, 11, 0, 8000, 5},              // x = 8000 / 10 x 2 = 1600
      {1, 5, 7, 7, 0, 15840, 21},              // one bar, no margin: divided by 1, x = 15840
      {1, 50, 7, 7, 0, 100000, 70},            // above 750000
      {1, 5, 1, 2, 0, 750000, 60},             // exactly 750000
  };
  for (const Case& c : cases) {
    PPV ppv = visible(c.first, c.last, c.margin);
    ppv[ppv::PPVUseThickLines] = int32_t{c.thick};
    ppv[ppv::PPVPrintThickness] = int32_t{c.thickness};
    EXPECT_EQ(printLineWidth(ppv, c.W), c.width) << c.first << ".." << c.last << " W " << c.W;
  }
}

TEST(PaneBandsTest, ShownPanesShareTheChartAreaInDisplayOrder) {
  InnerWindowLayout layout;
  layout.IWHeight = {0, 0.5f, 0.1f, 0.2f, 0.1f, 0.0f, 0.1f};
  layout.IWVisible = {0, -1, 0, -1, -1, -1, -1};     // volume hidden
  layout.IWDisplayOrder = {0, 2, 1, 3, 4, 5, 6};      // volume on top
  const auto bands = paneBands(layout, 6, 0.05, 0.05);
  // Volume hidden and the gator's share 0: four bands; the shown shares
  // (0.9) are divided by their sum, so the bands fill the 0.9 of the page.
  ASSERT_EQ(bands.size(), 4u);
  const int kinds[] = {1, 3, 4, 6}, positions[] = {2, 3, 4, 6};
  const double shares[] = {0.5, 0.2, 0.1, 0.1};
  double offset = 0;
  for (size_t i = 0; i < bands.size(); ++i) {
    EXPECT_EQ(bands[i].kind, kinds[i]);
    EXPECT_EQ(bands[i].position, positions[i]);
    EXPECT_NEAR(bands[i].share, 0.9 * shares[i] / 0.9, 1e-6);
    EXPECT_NEAR(bands[i].offset, offset, 1e-6);
    offset += bands[i].share;
  }
  EXPECT_NEAR(offset, 0.9, 1e-6);
  layout.IWVisible = {0, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(paneBands(layout, 6, 0, 0).empty());
}

TEST(FooterTextTest, RangeWithTimesOnIntradayCharts) {
  PriceSeries bars;
  bars.resize(3);
  bars.dates[1] = dateSerial(2024, 1, 5) + timeSerial(9, 30, 0);
  bars.dates[3] = dateSerial(2024, 2, 29) + timeSerial(16, 5, 0);
  PPV ppv(kPPVCount);
  ppv[ppv::SecurityName] = "Acme Corp";
  struct Case {
    const char* period;
    const char* text;
  } cases[] = {{"d", "Acme Corp:   05-Jan-24 to 29-Feb-24"},
               {"H", "Acme Corp:   05-Jan-24 at 09:30 to 29-Feb-24 at 16:05"},
               {"n", "Acme Corp:   05-Jan-24 at 09:30 to 29-Feb-24 at 16:05"}};
  for (const Case& c : cases) {
    ppv[ppv::Period] = c.period;
    EXPECT_EQ(footerLeftText(ppv, bars, 1, 3), c.text);
  }
}

}  // namespace
}  // namespace hv
