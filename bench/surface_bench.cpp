// Drawing a bar chart of one-pixel bars: 1,000,000 short vertical lines on a
// 1920x1080 image, through the surface (user scale of a pane: bars across,
// prices upward) and with QPainter directly on the same pixels.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <vector>

#include "bench_app.h"
#include "platform/qt/qt_surface.h"

namespace {

constexpr int Width = 1920, Height = 1080, Lines = 1000000;

struct Bar {
  int x;
  double high, low;
};

// Prices 0..10000 on a pane 1080 pixels high; bars 5 to 40 pixels long.
const std::vector<Bar>& bars() {
  static const std::vector<Bar> all = [] {
    std::vector<Bar> v;
    v.reserve(Lines);
    unsigned seed = 12345;
    for (int i = 0; i < Lines; ++i) {
      seed = seed * 1103515245u + 12345u;
      const double low = 500 + (seed >> 8) % 8000;
      const double length = 50 + (seed >> 4) % 320;
      v.push_back({i % Width + 1, low + length, low});
    }
    return v;
  }();
  return all;
}

void app() { hv::bench::benchApplication("surface_bench"); }

void BM_SurfaceLines_1M(benchmark::State& state) {
  app();
  hv::QtSurface surface(Width, Height);
  surface.Scale(0.5, 10000, Width + 0.5, 0);
  surface.setForeColor(0x008000);
  const auto& v = bars();
  for (auto _ : state) {
    for (const Bar& b : v) surface.Line(b.x, b.high, b.x, b.low);
    benchmark::DoNotOptimize(surface.image().constBits());
  }
  state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(BM_SurfaceLines_1M)->Unit(benchmark::kMillisecond);

void BM_QPainterLines_1M(benchmark::State& state) {
  app();
  QImage image(Width, Height, QImage::Format_RGB32);
  image.fill(Qt::white);
  const auto& v = bars();
  // The same pixels: y = (10000 - price) × 1080 / 10000, x = bar - 1.
  constexpr double fy = Height / -10000.0;
  for (auto _ : state) {
    QPainter p(&image);
    p.setPen(QPen(QColor(0, 128, 0), 1));
    for (const Bar& b : v) {
      p.drawLine(QPointF(b.x - 1, (b.high - 10000) * fy), QPointF(b.x - 1, (b.low - 10000) * fy));
    }
    p.end();
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetItemsProcessed(state.iterations() * Lines);
}
BENCHMARK(BM_QPainterLines_1M)->Unit(benchmark::kMillisecond);

}  // namespace
