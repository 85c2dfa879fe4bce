// Reading price files: a KR file of one million daily records, read with no
// progress bar and the default (empty) yield, as a chart's reload reads it.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/load_request.h"
#include "base/price_series.h"
#include "readers/readers.h"

namespace {

void put(std::string& out, const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }

// A folder holding BIG.PRO with n records; removed at exit.
struct KrFixture {
  explicit KrFixture(int n) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hvbench.XXXXXX").string();
    folder = std::string(::mkdtemp(tmpl.data())) + "/";
    std::string bytes;
    bytes.reserve(static_cast<size_t>(n) * 26);
    for (int i = 0; i < n; ++i) {
      const int16_t day = static_cast<int16_t>(1 + i % 30000);
      const float p = 20.0f + static_cast<float>(i % 1000) * 0.01f;
      const float rec[6] = {p, p + 0.5f, p - 0.5f, p + 0.25f, 1000.0f + static_cast<float>(i % 5000), 0.0f};
      put(bytes, &day, 2);
      put(bytes, rec, sizeof rec);
    }
    std::ofstream(folder + "BIG.PRO", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  ~KrFixture() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::string folder;
};

void BM_LoadFileKR_1MBars(benchmark::State& state) {
  static KrFixture fixture(1000000);
  for (auto _ : state) {
    hv::LoadRequest r = hv::makeLoadRequest();
    r[hv::lr::DataSource] = "KR";
    r[hv::lr::Folder] = fixture.folder;
    r[hv::lr::FileName] = "BIG.PRO";
    r[hv::lr::BarsToLoad] = "0";
    r[hv::lr::Period] = "d";
    r[hv::lr::PeriodsPerBar] = "1";
    hv::PriceSeries s;
    hv::LoadFileKR(r, s, false);
    if (s.numBars() != 1000000) state.SkipWithError("not every bar was read");
    benchmark::DoNotOptimize(s.close.data());
  }
}
BENCHMARK(BM_LoadFileKR_1MBars)->Unit(benchmark::kMillisecond);

}  // namespace
