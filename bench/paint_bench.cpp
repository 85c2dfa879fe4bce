// The price pane painted whole: OHLC bars in their signal colours, the four
// balance lines, fractal marks and the value axis, on a pane of 1052 x 400
// pixels over a date strip of 1000. The surface keeps the pixels of every
// line in memory as the screen's does (one-pixel spans, Bresenham for the
// slanted ones) and counts the texts it is asked to print, so the figures
// are the painter's own work and the lines' pixels, not a font renderer's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "chart/chart_document.h"
#include "chart/chart_fixtures.h"  // the tests' random-walk bars
#include "chart/chart_view.h"
#include "paint/pane_painter.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "platform/surface.h"

namespace {

class PixelSurface : public hv::Surface {
 public:
  PixelSurface(int w, int h) : Surface(w, h, 15, 15), pixels_(static_cast<size_t>(w) * h, 0xFFFFFF) {}
  size_t texts = 0;

 protected:
  void drawCls() override { std::fill(pixels_.begin(), pixels_.end(), hv::resolveColour(BackColor())); }
  void drawLine(const LineCall& c) override {
    const int x0 = px(toDeviceX(c.x1)), y0 = px(toDeviceY(c.y1));
    const int x1 = px(toDeviceX(c.x2)), y1 = px(toDeviceY(c.y2));
    const hv::Colour rgb = hv::resolveColour(c.colour);
    if (c.kind != hv::LineKind::Plain) {
      for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) plot(x, y, rgb);
      return;
    }
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy, x = x0, y = y0;
    while (!(x == x1 && y == y1)) {
      plot(x, y, rgb);
      const int e2 = 2 * err;
      if (e2 >= dy) { err += dy; x += sx; }
      if (e2 <= dx) { err += dx; y += sy; }
    }
  }
  void drawPoint(double x, double y, hv::Colour c) override { plot(px(toDeviceX(x)), px(toDeviceY(y)), c); }
  void drawText(std::string_view, double, double) override { ++texts; }
  void drawPicture(const hv::Picture&, double, double, double, double, double, double, double, double) override {}
  double textWidthPixels(std::string_view line) const override { return 0.8 * FontSize() * line.size(); }
  double lineHeightPixels() const override { return 1.6 * FontSize(); }

 private:
  static int px(double v) { return static_cast<int>(std::floor(std::clamp(v, -1e6, 1e6) + 1e-6)); }
  void plot(int x, int y, hv::Colour c) {
    if (x >= 0 && y >= 0 && x < WidthPixels() && y < HeightPixels())
      pixels_[static_cast<size_t>(y) * WidthPixels() + x] = c;
  }
  std::vector<hv::Colour> pixels_;
};

// A chart of walked bars, every bar visible, all panes shown; bar colours
// stand in for the signal engine.
void loadZoomedOut(hv::ChartDocument& doc, int bars) {
  hv::installSettingsStore(std::make_unique<hv::MemorySettingsStore>());
  hv::setProgramFolder("/opt/halvane-bench/");
  hv::installSignalEngine([](hv::ChartDocument& d) {
    d.barColours.recreate(d.NumBars());
    for (int i = 1; i <= d.NumBars(); ++i) d.barColours[i] = i % 3 == 0 ? 0x0000FF : 0x00FF00;
  });
  hv::LoadRequest r = hv::makeLoadRequest();
  r[hv::lr::DataSource] = "KR";
  r[hv::lr::SecurityName] = "Bench";
  r[hv::lr::PriceDivisor] = int32_t{10000};
  doc.InitChartData(r, hv::test::walkBars(bars, 99));
  doc.ppv[42] = int32_t{1};
  doc.ppv[45] = int32_t{bars};
  doc.Launch_NewZoomSelection();
  doc.layout.IWVisible.assign(7, -1);
}

void paintPricePane(benchmark::State& state, int bars) {
  hv::ChartDocument doc;
  loadZoomedOut(doc, bars);

  PixelSurface strip(1000, 20), pane(1052, 400);
  hv::ChartView view;
  view.doc = &doc;
  view.InnerWindow[0] = &strip;
  view.InnerWindow[1] = &pane;
  // One redraw before timing: the first touch of the bars' tables is the
  // chart's opening cost, not a redraw's.
  view.IWRedrawPending[1] = -1;
  hv::DrawChartWindows(view);
  for (auto _ : state) {
    view.IWRedrawPending[1] = -1;
    hv::DrawChartWindows(view);
    if (view.IWRedrawPending[1] != 0) state.SkipWithError("the pane stayed pending");
  }
  state.counters["texts"] = static_cast<double>(pane.texts) / static_cast<double>(state.iterations() + 1);
}

// All six panes of the chart, each painted whole from a pending redraw, on
// panes of 1052 x 400 pixels (the indicator panes' histograms and lines as
// well as the price pane).
void paintAllPanes(benchmark::State& state, int bars) {
  hv::ChartDocument doc;
  loadZoomedOut(doc, bars);

  PixelSurface strip(1000, 20);
  std::vector<std::unique_ptr<PixelSurface>> panes;
  hv::ChartView view;
  view.doc = &doc;
  view.InnerWindow[0] = &strip;
  for (size_t k = 1; k <= 6; ++k) {
    panes.push_back(std::make_unique<PixelSurface>(1052, 400));
    view.InnerWindow[k] = panes.back().get();
  }
  // One redraw before timing, as above.
  for (size_t k = 1; k <= 6; ++k) view.IWRedrawPending[k] = -1;
  for (int k = 1; k <= 6; ++k) hv::DrawChartWindows(view);
  for (auto _ : state) {
    for (size_t k = 1; k <= 6; ++k) view.IWRedrawPending[k] = -1;
    for (int k = 1; k <= 6; ++k) hv::DrawChartWindows(view);
    for (size_t k = 1; k <= 6; ++k)
      if (view.IWRedrawPending[k] != 0) state.SkipWithError("a pane stayed pending");
  }
}

void BM_PaintAllPanes_1MBars(benchmark::State& state) { paintAllPanes(state, 1000000); }
BENCHMARK(BM_PaintAllPanes_1MBars)->Unit(benchmark::kMillisecond);

void BM_PaintPricePane_1kBars(benchmark::State& state) { paintPricePane(state, 1000); }
BENCHMARK(BM_PaintPricePane_1kBars)->Unit(benchmark::kMillisecond);

void BM_PaintPricePane_1MBars(benchmark::State& state) { paintPricePane(state, 1000000); }
BENCHMARK(BM_PaintPricePane_1MBars)->Unit(benchmark::kMillisecond);

}  // namespace
