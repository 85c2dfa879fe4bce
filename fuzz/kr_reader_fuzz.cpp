// Arbitrary bytes as a KR price file (and the request options before them).
#include "reader_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hv::fuzz::folder();
  hv::fuzz::run(data, size, "FUZZ.PRO", hv::LoadFileKR);
  return 0;
}
