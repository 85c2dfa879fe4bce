// Arbitrary bytes as an AIQ bar file. Inputs shorter than the data area get
// nowhere, so bit 4 of the option byte pads the file's first 128 bytes out
// to the data area (1,424 bytes) and what follows becomes the slots.
#include <string>
#include <vector>

#include "reader_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hv::fuzz::folder();
  if (size > 4 + 128 && (data[0] & 16)) {
    std::vector<uint8_t> padded(data, data + 4 + 128);
    padded.resize(4 + 1424, 0);
    padded.insert(padded.end(), data + 4 + 128, data + size);
    hv::fuzz::run(padded.data(), padded.size(), "FUZZ.DTA", hv::LoadFileAIQ);
  } else {
    hv::fuzz::run(data, size, "FUZZ.DTA", hv::LoadFileAIQ);
  }
  return 0;
}
