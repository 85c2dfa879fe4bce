// Listing a folder of 5,000 securities with their date ranges: a CSI folder
// (QMASTER and one data file of a year's bars per security) and a folder of
// 5,000 ASCII price files of a year's lines each.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/dates.h"
#include "data/catalog_files.h"
#include "data/directory_table.h"
#include "data/folder_catalog.h"
#include "readers/ascii_definitions.h"

namespace {

constexpr int kSecurities = 5000;
constexpr int kBars = 260;

// The name must end in XXXXXX, which mkdtemp overwrites in place, hence the writable string. The
// added slash lets callers append file names directly.
std::string freshFolder(const char* name) {
  std::string tmpl = (std::filesystem::temp_directory_path() / name).string();
  return std::string(::mkdtemp(tmpl.data())) + "/";
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Removes its directory when destroyed, so each path needs a single owner that outlives the
// listing.
struct Folder {
  std::string path;
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

Folder csiFolder() {
  Folder f{freshFolder("hvcsibench.XXXXXX")};
  std::vector<float> dates;
  // Using 28 days a month keeps every date valid and rising: i = 0 gives 1000101, i = 259 gives
  // 1001008. Values this small are exact in a float.
  for (int i = 0; i < kBars; ++i) dates.push_back(static_cast<float>(1000000 + (i / 28 % 12 + 1) * 100 + i % 28 + 1));
  const std::string data = hv::test::csiData(dates);
  std::string index;
  for (int i = 1; i <= kSecurities; ++i) {
    index += hv::test::csiEntry({.name = "SECURITY " + std::to_string(i), .longSymbol = "S" + std::to_string(i)});
    char name[32];
    // Three digits is a minimum width: 7 gives F007.DTA, 5000 gives F5000.DTA. The numbers follow
    // the order of the index entries.
    std::snprintf(name, sizeof name, "F%03d.DTA", i);
    writeFile(f.path + name, data);
  }
  writeFile(f.path + "QMASTER", index);
  return f;
}

Folder asciiFolder() {
  Folder f{freshFolder("hvasciilistbench.XXXXXX")};
  std::string text;
  const hv::DateTime first = hv::dateSerial(2000, 1, 3);
  char line[128];
  for (int i = 0; i < kBars; ++i) {
    // Consecutive calendar days, weekends included, from 20000103 to 20000918.
    const hv::DateParts d = hv::dateParts(first + i);
    const int n = std::snprintf(line, sizeof line, "%04d%02d%02d,20.25,20.75,19.75,20.5,%d\r\n", d.year, d.month,
                                d.day, 1000 + i);
    text.append(line, static_cast<size_t>(n));
  }
  for (int i = 1; i <= kSecurities; ++i) writeFile(f.path + "S" + std::to_string(i) + ".txt", text);
  return f;
}

void listFolder(benchmark::State& state, const std::string& folder, int expected) {
  // Set through a reference and not restored, so it stays on for later benchmarks.
  hv::RetrieveDateRange() = true;
  for (auto _ : state) {
    // Each pass hands over its own copy, so the caller's path stays unchanged.
    std::string f = folder;
    hv::DirectoryTable table;
    hv::LoadDIR(f, table);
    // The last row is looked up only once the count matches; its end date shows that date ranges
    // were read too.
    if (table.ubound() != expected || table.at(expected, hv::dircol::EndDate).empty())
      state.SkipWithError("the folder did not list in full");
    benchmark::DoNotOptimize(table);
  }
  state.SetItemsProcessed(state.iterations() * expected);
}

void BM_LoadDIR_5000CSI(benchmark::State& state) {
  static const Folder f = csiFolder();
  // The ASCII benchmark leaves its definition in this shared table; clearing it makes the result
  // independent of run order.
  hv::asciiTypeTable().clear();
  listFolder(state, f.path, kSecurities);
}
BENCHMARK(BM_LoadDIR_5000CSI)->Unit(benchmark::kMillisecond);

void BM_LoadDIR_5000ASCII(benchmark::State& state) {
  // Built once, however often the library calls this function; the definition below is set on
  // every call because the CSI benchmark clears the table.
  static const Folder f = asciiFolder();
  hv::ASCIIType def;
  const char* fields[] = {"txt", "", f.path.c_str(), "0", "1", "3", "4", "5", "6", "7",
                          "0",   "0", "0",           "0", "0", "1", "0", "3", "0"};
  for (int i = 0; i < hv::adf::Count; ++i) def[i] = fields[i];
  hv::asciiTypeTable().definitions = {def};
  listFolder(state, f.path, kSecurities);
}
BENCHMARK(BM_LoadDIR_5000ASCII)->Unit(benchmark::kMillisecond);

}  // namespace
