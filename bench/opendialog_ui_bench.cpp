// Showing a folder of 5,000 securities in the Open dialog's grid: the folder
// listing (KR files, first and last dates read from each file), the grid
// rows with their day numbers and the table view's update.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <filesystem>
#include <string>

#include "bench_app.h"
#include "data/folder_catalog.h"
#include "opendialog/ui/load_window.h"
#include "platform/program_folder.h"
#include "readers/fixture_writer.h"

namespace {

QApplication& app() { return hv::bench::benchApplication("opendialog_ui_bench"); }

// 5,000 KR files of three daily bars each.
const hv::test::TempFolder& folder() {
  static hv::test::TempFolder f;
  static bool made = false;
  if (!made) {
    hv::test::ByteWriter w;
    for (int i = 0; i < 3; ++i) w.i16(static_cast<int16_t>(13516 + i)).f32(10).f32(11).f32(9).f32(10).f32(100).zeros(4);
    for (int i = 0; i < 5000; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "%04d.PRO", i);
      f.write(name, w.bytes());
    }
    made = true;
  }
  return f;
}

void BM_OpenDialog_Show5000(benchmark::State& state) {
  app();
  static hv::test::TempFolder program;
  static hv::test::TempFolder empty;
  hv::setProgramFolder(program.path());
  hv::RetrieveDateRange() = true;
  hv::LoadWindow w;
  w.resize(w.size());
  w.show();
  auto* grid = w.findChild<QTableView*>("Grid1");
  const std::string full = folder().path();  // written once, outside the timing
  for (auto _ : state) {
    w.setDirPath(empty.path());
    w.setDirPath(full);
    grid->viewport()->repaint();
    QApplication::processEvents();
    if (w.grid().rowCount() != 5000) state.SkipWithError("not every security was listed");
  }
}
BENCHMARK(BM_OpenDialog_Show5000)->Unit(benchmark::kMillisecond);

}  // namespace
