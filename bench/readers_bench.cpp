// Reading price files: KR and CSI files of one million daily records, read
// with no progress bar and the default (empty) yield, as a chart's reload
// reads them.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/load_request.h"
#include "base/price_series.h"
#include "platform/settings_store.h"
#include "readers/readers.h"

namespace {

void put(std::string& out, const void* p, size_t n) { out.append(static_cast<const char*>(p), n); }

// A folder holding BIG.PRO with n records; removed at exit.
struct KrFixture {
  explicit KrFixture(int n) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hvbench.XXXXXX").string();
    folder = std::string(::mkdtemp(tmpl.data())) + "/";
    std::string bytes;
    // A record is 26 bytes: a two-byte day and six four-byte floats, packed without padding
    // because each part is appended separately.
    bytes.reserve(static_cast<size_t>(n) * 26);
    for (int i = 0; i < n; ++i) {
      // The wrap at 30000 keeps the day within int16_t. Record 30,000 has day 1 again, so days do
      // not rise through the whole file.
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
  // Built on the first call and kept until exit, so the 26,000,000-byte file is written once,
  // outside the timed loop.
  static KrFixture fixture(1000000);
  for (auto _ : state) {
    hv::LoadRequest r = hv::makeLoadRequest();
    r[hv::lr::DataSource] = "KR";
    r[hv::lr::Folder] = fixture.folder;
    r[hv::lr::FileName] = "BIG.PRO";
    // The check after the load expects all 1,000,000 records, so this must stay a value that does
    // not limit the count.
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

// The four bytes of an MBF single for a value that is a float v.
void putMbf(std::string& out, float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  // An IEEE single is 1.f x 2^(e-127), an MBF one 0.1f x 2^(e-128), so the exponent grows by 2 and
  // moves to the top byte: 1.0f, 0x3F800000, becomes 0x81000000. Zero is marked by a zero exponent
  // byte. The sign is dropped, so v must not be negative.
  const uint32_t mbf = v == 0.0f ? 0 : (u & 0x7FFFFF) | ((((u >> 23) & 0xFF) + 2) << 24);
  put(out, &mbf, 4);
}

// A folder holding F001.DTA: a header and n bar records, in sixty-fourths.
struct CsiFixture {
  explicit CsiFixture(int n) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hvbench.XXXXXX").string();
    folder = std::string(::mkdtemp(tmpl.data())) + "/";
    std::string bytes;
    // The header and each record take 32 bytes: 4 + 4 + 24 for the header, 4 + 1 + 8 + 19 for a
    // record. A change to one part must be made up in another.
    bytes.reserve((static_cast<size_t>(n) + 1) * 32);
    bytes.append(4, '\0');
    // The number counts the header's slot too: 1,000,001 for a million bars, still exact in a
    // float.
    putMbf(bytes, static_cast<float>(n) + 1);
    bytes.append(24, '\0');
    for (int i = 0; i < n; ++i) {
      // Months of 28 days make a year of 336 records and keep every date valid. Record 0 is
      // 700101, record 335 is 701228, and record 10,080 passes the century to 000101, stored as
      // 101. The dates repeat after 60 years, 20,160 records.
      const int yymmdd = (70 + i / 336 % 60) % 100 * 10000 + (i / 28 % 12 + 1) * 100 + i % 28 + 1;
      putMbf(bytes, static_cast<float>(yymmdd));
      bytes += '\0';
      // The last two digits are the sixty-fourths, 0 to 63, and the rest the whole part: record 65
      // gives 8501, or 85 1/64. The largest high is 52063, which fits in uint16_t.
      const uint16_t p = static_cast<uint16_t>(2000 + i % 500 * 100 + i % 64);
      const uint16_t prices[4] = {p, static_cast<uint16_t>(p + 100), static_cast<uint16_t>(p - 100), p};
      put(bytes, prices, sizeof prices);
      const char rest[19] = {0, 0, 0, 0, 10, 20, 0, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0};
      put(bytes, rest, sizeof rest);
    }
    std::ofstream(folder + "F001.DTA", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  ~CsiFixture() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::string folder;
};

void BM_LoadFileCSI_1MBars(benchmark::State& state) {
  static CsiFixture fixture(1000000);
  // The reader notes the price fraction in the settings.
  static const bool settings = [] {
    // Runs once, through the static's initialiser, and before the first load, which needs a store
    // to write to.
    hv::installSettingsStore(std::make_unique<hv::MemorySettingsStore>());
    return true;
  }();
  (void)settings;
  for (auto _ : state) {
    hv::LoadRequest r = hv::makeLoadRequest();
    r[hv::lr::DataSource] = "CSI";
    r[hv::lr::SecurityName] = "BENCH";
    r[hv::lr::Folder] = fixture.folder;
    r[hv::lr::FileName] = "F001.DTA";
    r[hv::lr::BarsToLoad] = "0";
    r[hv::lr::Period] = "d";
    r[hv::lr::PeriodsPerBar] = "1";
    r[hv::lr::ListText1] = "-4";
    hv::PriceSeries s;
    hv::LoadFileCSI(r, s, false);
    if (s.numBars() != 1000000) state.SkipWithError("not every bar was read");
    benchmark::DoNotOptimize(s.close.data());
  }
}
BENCHMARK(BM_LoadFileCSI_1MBars)->Unit(benchmark::kMillisecond);

}  // namespace
