// Arbitrary bytes as a TradeStation Link export file FUZZ.EWO. Option bit 4
// hands the reader a line count (byte 2) instead of letting it count; with
// bit 5 the folder is listed instead, with dates when bit 6 is set.
#include <string>

#include "data/directory_table.h"
#include "data/folder_catalog.h"
#include "data/listers.h"
#include "reader_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = hv::fuzz::folder();
  const uint8_t options = size > 0 ? data[0] : 0;
  const uint8_t lines = size > 2 ? data[2] : 0;
  hv::fuzz::run(data, size, "FUZZ.EWO", hv::LoadFileTSL, [&](hv::LoadRequest& r) {
    if (options & 16) r[hv::lr::ListText2] = std::to_string(lines);
  });
  if (options & 32) {
    hv::RetrieveDateRange() = (options & 64) != 0;
    std::string folder = dir;
    hv::DirectoryTable table;
    int32_t count = 0;
    hv::GetDirTSL(folder, table, count);
    if (count < 0 || count > table.ubound()) abort();
  }
  return 0;
}
