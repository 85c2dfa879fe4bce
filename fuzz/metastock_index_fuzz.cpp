// Arbitrary bytes as a Metastock folder's index files: the first two bytes
// give the lengths of MASTER and EMASTER (times 8), the rest is XMASTER.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/runtime_error.h"
#include "readers/metastock_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string_view all(reinterpret_cast<const char*>(data + 2), size - 2);
  const size_t a = std::min<size_t>(all.size(), data[0] * size_t{8});
  const size_t b = std::min<size_t>(all.size() - a, data[1] * size_t{8});
  try {
    for (const hv::MetastockEntry& e : hv::parseMetastockIndex(all.substr(0, a), all.substr(a, b), all.substr(a + b)))
      (void)e.fileName();
  } catch (const hv::RuntimeError&) {
    // A corrupt index is an ordinary outcome.
  }
  return 0;
}
