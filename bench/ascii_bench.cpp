// Reading a user-defined ASCII price file of one million daily lines
// (Date, Open, High, Low, Close, Volume, comma delimited, "yyyymmdd"), with
// no yields and no progress bar, as a chart's reload reads it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/dates.h"
#include "base/load_request.h"
#include "readers/ascii_definitions.h"
#include "readers/readers.h"

namespace {

constexpr int kLines = 1000000;

// Construction writes the file and replaces the shared ASCII type table with one definition;
// destruction removes the folder but leaves the table alone.
struct Fixture {
  std::string folder;
  Fixture() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hvasciibench.XXXXXX").string();
    folder = std::string(::mkdtemp(tmpl.data())) + "/";
    std::string text;
    // A line is at most 40 bytes (date 8, four prices 20, volume 5, commas 5, line end 2), so 48
    // spares the string any regrowth.
    text.reserve(static_cast<size_t>(kLines) * 48);
    // Starting this early keeps years at four digits: 999,999 days on is still 3737.
    const hv::DateTime first = hv::dateSerial(1000, 1, 1);
    char line[128];
    for (int i = 0; i < kLines; ++i) {
      const hv::DateParts d = hv::dateParts(first + i);
      // Opens climb from 20.00 to 69.80 (i = 996), then restart at 20.00.
      const double p = 20.0 + (i % 997) * 0.05;
      const int n = std::snprintf(line, sizeof line, "%04d%02d%02d,%.2f,%.2f,%.2f,%.2f,%d\r\n", d.year, d.month,
                                  d.day, p, p + 0.5, p - 0.5, p + 0.25, 1000 + i % 50000);
      text.append(line, static_cast<size_t>(n));
    }
    // The temporary stream is flushed and closed at the end of this statement, before any load.
    std::ofstream(folder + "bench.txt", std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));

    hv::ASCIIType def;
    const char* fields[] = {"txt", "", folder.c_str(), "0", "1", "3", "4", "5", "6", "7",
                            "0",   "0", "0",           "0", "0", "1", "0", "3", "0"};
    // Reads Count entries, so the array above must have at least that many, in the order of the
    // adf indices.
    for (int f = 0; f < hv::adf::Count; ++f) def[f] = fields[f];
    hv::asciiTypeTable().definitions = {def};
  }
  ~Fixture() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

void BM_LoadFileASCII_1MLines(benchmark::State& state) {
  // Static, and made before the loop, so writing the file is not timed.
  static Fixture fx;
  for (auto _ : state) {
    hv::LoadRequest r = hv::makeLoadRequest();
    r[hv::lr::DataSource] = "ASCII";
    r[hv::lr::Folder] = fx.folder;
    r[hv::lr::FileName] = "bench.txt";
    r[hv::lr::ListText2] = "0";
    hv::PriceSeries s;
    hv::LoadFileASCII(r, s, false);
    if (s.numBars() != kLines) state.SkipWithError("not every line was read");
    benchmark::DoNotOptimize(s.close.data());
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_LoadFileASCII_1MLines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
