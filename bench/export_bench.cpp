// The CSV export of a chart of one million bars (about 110 MB of text):
// its time, and the growth of the process's peak resident memory while it
// writes, which streaming keeps to a few blocks.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "chart/chart_document.h"
#include "chart/chart_fixtures.h"  // the tests' random-walk bars
#include "chart/ppv.h"
#include "interaction/csv_export.h"
#include "platform/settings_store.h"
#include "signals/signal_engine.h"

namespace {

constexpr int kBars = 1000000;

// The chart, every bar's signals computed (what prepareExport leaves).
hv::ChartDocument& chart() {
  static hv::ChartDocument* doc = [] {
    hv::installSettingsStore(std::make_unique<hv::MemorySettingsStore>());
    hv::installSignalEngine(hv::Sys_OV_CalcTrades);
    auto* d = new hv::ChartDocument;
    hv::LoadRequest r = hv::makeLoadRequest();
    r[hv::lr::DataSource] = "KR";
    r[hv::lr::SecurityName] = "Acme";
    r[hv::lr::Symbol] = "ACM";
    r[hv::lr::PriceDivisor] = int32_t{100};
    r[hv::lr::Period] = "d";
    r[hv::lr::BarsShownFirst] = int32_t{150};
    d->InitChartData(r, hv::test::walkBars(kBars, 2024));
    hv::prepareExport(*d);
    return d;
  }();
  return *doc;
}

// VmRSS or VmHWM of this process, in kB.
long statusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
  return 0;
}

// Starts a new peak at the present resident size; false where the system
// does not allow it (the growth of ru_maxrss is taken then).
bool resetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

void BM_ExportCSV_1MBars(benchmark::State& state) {
  hv::ChartDocument& doc = chart();
  const std::string path = "/tmp/hv_export_bench_" + std::to_string(::getpid()) + ".csv";
  double extraMb = 0;
  for (auto _ : state) {
    const bool fresh = resetPeak();
    const long before = statusKb("VmRSS");
    rusage start{};
    getrusage(RUSAGE_SELF, &start);
    // The command's whole work: the signals up to the last bar (already
    // there for this chart, shown to its end), then the file.
    hv::prepareExport(doc);
    hv::writeExportFile(doc, path);
    rusage end{};
    getrusage(RUSAGE_SELF, &end);
    const long grown = fresh ? statusKb("VmHWM") - before : end.ru_maxrss - start.ru_maxrss;
    extraMb = std::max(extraMb, static_cast<double>(grown) / 1024.0);
  }
  std::remove(path.c_str());
  state.counters["PeakExtraMB"] = extraMb;
}
BENCHMARK(BM_ExportCSV_1MBars)->Unit(benchmark::kMillisecond);

}  // namespace
