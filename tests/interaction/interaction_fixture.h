// A chart document of walk bars with a view of recording pictures, scaled
// as the painters leave them: every value pane in bars from item 42 - 0.5
// to item 45 + item 19 + 0.5 across its width and in its value range (plus
// 6 % above and below) down its height, the date strip in bars likewise.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "chart/chart_document.h"
#include "chart/chart_fixtures.h"
#include "chart/chart_view.h"
#include "chart/ppv.h"
#include "chart/redraw_scheduler.h"
#include "platform/recording_surface.h"

namespace hv::test {

class InteractionFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 100;

  // n bars, first..last visible, every pane flag cleared.
  void open(int n, int first, int last) {
    LoadRequest r = makeLoadRequest();
    r[lr::DataSource] = "KR";
    r[lr::SecurityName] = "Acme";
    r[lr::Symbol] = "ACM";
    r[lr::PriceDivisor] = int32_t{10000};
    r[lr::Period] = "d";
    ASSERT_TRUE(doc.InitChartData(r, walkBars(n)));
    doc.ppv[ppv::RightMargin] = int32_t{8};
    for (size_t k = 0; k < pictures.size(); ++k) {
      pictures[k] = std::make_unique<RecordingSurface>(kWidth, k == 0 ? 16 : kHeight);
      view.InnerWindow[k] = pictures[k].get();
    }
    radar = std::make_unique<RecordingSurface>(kWidth, 18);
    view.Radar = radar.get();
    view.doc = &doc;
    scrollTo(first, last);
  }

  // The range recalculated and the pictures scaled for it, as a redraw
  // leaves them.
  void scrollTo(int first, int last) {
    doc.ppv[ppv::FirstVisibleBar] = int32_t{first};
    doc.ppv[ppv::LastVisibleBar] = int32_t{last};
    doc.Launch_NewZoomSelection();
    rescale();
  }

  void rescale() {
    const double first = CDbl(doc.ppv[ppv::FirstVisibleBar]);
    const double last = CDbl(doc.ppv[ppv::LastVisibleBar]);
    const double left = first - 0.5, width = last + 8 + 0.5 - left;
    for (size_t k = 0; k < pictures.size(); ++k) {
      RecordingSurface& s = *pictures[k];
      s.setScaleLeft(left);
      s.setScaleWidth(width);
      const double top = k == 0 ? 0 : doc.YScaleMax[k], bottom = k == 0 ? -1 : doc.YScaleMin[k];
      s.setScaleTop(top + 0.06 * (top - bottom));
      s.setScaleHeight(1.12 * (bottom - top));
    }
    view.PriceScaleA = view.DateScaleA = static_cast<float>((first - left) / width);
    view.PriceScaleB = view.DateScaleB = static_cast<float>((last + 8 - left) / width);
    clearFlags();
  }

  void clearFlags() {
    view.IWRedrawPending.fill(0);
    view.IWPaintPending.fill(0);
    view.RadarPending = view.RadarBoxPending = view.AbortRedraw = view.NewZoomPending = 0;
  }

  // The x (bars) and y (values) of a pixel of picture k.
  float xAt(int k, double px) const { return pictures[static_cast<size_t>(k)]->UserX(px); }
  float yAt(int k, double py) const { return pictures[static_cast<size_t>(k)]->UserY(py); }

  int first() const { return static_cast<int>(CDbl(doc.ppv[ppv::FirstVisibleBar])); }
  int last() const { return static_cast<int>(CDbl(doc.ppv[ppv::LastVisibleBar])); }

  ScopedSettings settings;
  ReportCapture reports;
  ChartDocument doc;
  ChartView view;
  std::array<std::unique_ptr<RecordingSurface>, 7> pictures;
  std::unique_ptr<RecordingSurface> radar;
};

}  // namespace hv::test
