// Arbitrary bytes as a CSI data file. Option bits 4 to 6 pick the unit code
// (-5 to 2), so every fraction and the decimal units are decoded.
#include <string>

#include "reader_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hv::fuzz::folder();
  const int unitCode = (size > 0 ? (data[0] >> 4) & 7 : 0) - 5;
  hv::fuzz::run(data, size, "F001.DTA", hv::LoadFileCSI, [unitCode](hv::LoadRequest& r) {
    r[hv::lr::ListText1] = std::to_string(unitCode);
    r[hv::lr::SecurityName] = "FUZZ";
  });
  return 0;
}
