// Arbitrary bytes as a Telescan report. Inputs shorter than the opening part
// fail at once, so a short input is placed after a fixed opening part and
// header when option bit 4 is set.
#include <string>

#include "reader_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hv::fuzz::folder();
  if (size > 0 && (data[0] & 16)) {
    std::string framed(reinterpret_cast<const char*>(data), size < 4 ? size : 4);
    framed.resize(4, '\0');
    framed += std::string(5000, ' ');
    framed += "\r\nDATE          OPEN      HIGH       LOW     CLOSE         VOLUME\r\n----\r\n";
    if (size > 4) framed.append(reinterpret_cast<const char*>(data) + 4, size - 4);
    hv::fuzz::run(reinterpret_cast<const uint8_t*>(framed.data()), framed.size(), "FUZZ.HQT", hv::LoadFileTS);
  } else {
    hv::fuzz::run(data, size, "FUZZ.HQT", hv::LoadFileTS);
  }
  return 0;
}
