// Listing a Metastock folder of 2,000 securities: MASTER holds the first 255
// (F1.DAT to F255.DAT), XMASTER the others (F256.MWD to F2000.MWD), each
// with a small price file beside it, as a real folder has them.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/directory_table.h"
#include "data/folder_catalog.h"
#include "readers/ascii_definitions.h"
#include "readers/fixture_writer.h"
#include "readers/metastock_files.h"

namespace {

constexpr int kSecurities = 2000;
constexpr int kMasterSecurities = 255;

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Builds the folder on disk in its constructor and deletes it with its contents in its destructor.
struct Folder {
  std::string path;
  Folder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hvmsbench.XXXXXX").string();
    // mkdtemp writes the unique name over the X's, so it needs tmpl's own writable buffer. The
    // closing slash lets file names be appended directly to path.
    path = std::string(::mkdtemp(tmpl.data())) + "/";
    std::vector<hv::test::MsSecurity> master, xmaster;
    std::vector<std::vector<float>> records;
    // The first field runs from 1240101 to 1240110, whole numbers under 2^24, so a float holds
    // each exactly.
    for (int d = 1; d <= 10; ++d) records.push_back({static_cast<float>(1240100 + d), 10, 11, 9, 10.5f, 1000});
    const std::string prices = hv::test::msPriceFile(7, records);
    for (int i = 1; i <= kSecurities; ++i) {
      const std::string symbol = "S" + std::to_string(i);
      hv::test::MsSecurity s{i, 7, 'D', symbol, "SECURITY " + std::to_string(i), 20240101, 20241231};
      (i <= kMasterSecurities ? master : xmaster).push_back(s);
      writeFile(path + "F" + std::to_string(i) + (i <= kMasterSecurities ? ".DAT" : ".MWD"), prices);
    }
    // Written once the loop has divided the securities: MASTER and EMASTER both describe the first
    // 255, XMASTER the other 1,745.
    writeFile(path + "MASTER", hv::test::msMaster(master));
    writeFile(path + "EMASTER", hv::test::msEMaster(master));
    writeFile(path + "XMASTER", hv::test::msXMaster(xmaster));
  }
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

void BM_LoadDIR_2000Metastock(benchmark::State& state) {
  // Static, so the price files are written once even when the library calls this function again
  // with another iteration count.
  static const Folder f;
  hv::asciiTypeTable().clear();
  hv::RetrieveDateRange() = true;
  for (auto _ : state) {
    std::string folder = f.path;
    hv::DirectoryTable table;
    hv::LoadDIR(folder, table);
    // The count is tested first, so row 2000 is read only when it exists; its end date shows that
    // dates were filled in down to the last row.
    if (table.ubound() != kSecurities || table.at(kSecurities, hv::dircol::EndDate).empty())
      state.SkipWithError("the folder did not list in full");
    benchmark::DoNotOptimize(table);
  }
  state.SetItemsProcessed(state.iterations() * kSecurities);
}
BENCHMARK(BM_LoadDIR_2000Metastock)->Unit(benchmark::kMillisecond);

}  // namespace
