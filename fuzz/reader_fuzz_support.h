// Shared driver of the reader fuzz targets: the first bytes of an input
// choose the request (bar count, period, start and end dates, progress), the
// rest is written as the price file, and the reader runs headless with a
// silent error reporter. A crash, a sanitizer report or an allocation beyond
// -malloc_limit_mb is a finding; an error report is an ordinary outcome.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "base/load_request.h"
#include "base/price_series.h"
#include "platform/error_reporter.h"
#include "readers/load_host.h"
#include "readers/readers.h"

namespace hv::fuzz {

class SilentReporter : public ErrorReporter {
 public:
  void showErrorDialog(const std::string&, const std::string&) override {}
  void showMessage(const std::string&, const std::string&) override {}
  void endProgram() override {}
};

inline const std::string& folder() {
  static const std::string dir = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hvfuzz.XXXXXX").string();
    std::string made = std::string(::mkdtemp(tmpl.data())) + "/";
    installErrorReporter(std::make_unique<SilentReporter>());
    return made;
  }();
  return dir;
}

// Runs reader on the input: 4 bytes of options, then the file's bytes.
// Option byte 0: bit 0 show progress, 1 a start date, 2 an end date, 3 a bar
// count (byte 2); bits 4 and up are the target's own. Byte 1 picks the
// period and periods per bar, byte 3 the dates' base. adjust, when given,
// sets what a target's reader reads beyond that (the CSI unit code).
inline void run(const uint8_t* data, size_t size, const char* fileName, ReaderFn reader,
                const std::function<void(LoadRequest&)>& adjust = {}) {
  uint8_t p[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < 4 && i < size; ++i) p[i] = data[i];
  const size_t skip = size < 4 ? size : 4;
  {
    std::ofstream out(folder() + fileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + skip), static_cast<std::streamsize>(size - skip));
  }
  LoadRequest r = makeLoadRequest();
  r[lr::Folder] = folder();
  r[lr::FileName] = fileName;
  static const char* kPeriods[] = {"d", "w", "m", "q", "yyyy", "n", "h", "D"};
  r[lr::Period] = kPeriods[p[1] & 7];
  r[lr::PeriodsPerBar] = std::to_string((p[1] >> 3) & 3);
  r[lr::BarsToLoad] = (p[0] & 8) ? std::to_string(p[2]) : "0";
  // Day offsets around the products' epochs (1920, 1983, 1999).
  const DateTime base = 7306.0 + 256.0 * p[3];
  if (p[0] & 2) r[lr::FirstDate] = Variant::fromDate(base + p[2] * 3);
  if (p[0] & 4) r[lr::LastDate] = Variant::fromDate(base + p[2] * 7);
  if (adjust) adjust(r);
  PriceSeries s;
  reader(r, s, (p[0] & 1) != 0);
  // The contract: dates 0..n, the others 1..n, n never negative.
  if (s.dates.size() != s.close.size() || s.open.size() != s.close.size() || s.close.empty()) abort();
}

}  // namespace hv::fuzz
