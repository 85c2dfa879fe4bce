// Arbitrary bytes as a TeleChart 2000 data file.
#include "reader_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hv::fuzz::folder();
  hv::fuzz::run(data, size, "FUZZ.NDX", hv::LoadFileTC2000);
  return 0;
}
