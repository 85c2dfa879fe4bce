// Arbitrary bytes as an ITS price file. Option bit 4 installs a file check
// and bit 5 a reordering rule, so both producer rules are exercised too.
#include "readers/its_producer_rules.h"
#include "reader_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hv::fuzz::folder();
  const uint8_t flags = size > 0 ? data[0] : 0;
  hv::ItsProducerRules rules;
  if (flags & 16) rules.check = hv::ItsFileCheck{3, 11, 2, 65521, 997};
  if (flags & 32) {
    hv::ItsFieldOrder order;
    order.selects = [](int16_t day) { return (day & 3) == 1; };
    order.storedAt = {1, 3, 0, 2};
    rules.fieldOrder = order;
  }
  hv::installItsProducerRules(rules);
  hv::fuzz::run(data, size, "FUZZ.ITS", hv::LoadFileITS);
  return 0;
}
