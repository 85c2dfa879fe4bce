// Arbitrary bytes as a Metastock price file F1.DAT, read through the
// Metastock reader. Option bits 4 and 5 pick the fields a record (5 to 8),
// bits 6 and 7 the security's period; the folder's MASTER names F1.DAT so.
#include <fstream>
#include <string>

#include "reader_fuzz_support.h"
#include "readers/metastock_files.h"

namespace {

// A MASTER of one security, file number 1.
std::string master(int fields, char period) {
  std::string m(53, '\0');
  m[0] = 1;
  m[2] = 1;
  std::string rec(53, '\0');
  rec[0] = 1;
  rec[3] = static_cast<char>(4 * fields);
  rec[4] = static_cast<char>(fields);
  rec.replace(7, 4, "FUZZ");
  rec[33] = period;
  rec.replace(36, 4, "FUZZ");
  return m + rec;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = hv::fuzz::folder();
  const uint8_t options = size > 0 ? data[0] : 0;
  static const char kPeriods[] = {'D', 'I', 'W', 'M'};
  {
    const std::string m = master(5 + ((options >> 4) & 3), kPeriods[(options >> 6) & 3]);
    std::ofstream(dir + "MASTER", std::ios::binary | std::ios::trunc).write(m.data(), static_cast<std::streamsize>(m.size()));
  }
  hv::MetastockFolder().clear();
  hv::fuzz::run(data, size, "F1.DAT", hv::LoadFileMS);
  return 0;
}
