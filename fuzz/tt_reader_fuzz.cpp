// Arbitrary bytes as a TechTools price file.
#include "reader_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hv::fuzz::folder();
  hv::fuzz::run(data, size, "FUZZ.TTD", hv::LoadFileTT);
  return 0;
}
