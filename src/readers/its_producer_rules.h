// The two parts of the ITS price-file format that only the files' producer
// fixes, kept here and nowhere else:
//  - the intactness check the reader runs before it reads any bar (a seed,
//    a record interval, two moduli and a minimum record count), and
//  - the records whose four price fields are stored in another order (a rule
//    on the record's day number, and that order).
// Their values are not known to this program. Until they are, the shipped
// rules are empty: no file is rejected by the check and no record is
// reordered. Tests install rules of their own to exercise both paths.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace hv {

struct ItsFileCheck {
  int64_t minimumRecords = 0;  // the check fails unless N is above it
  int32_t seed = 0;            // starting value
  int64_t interval = 1;        // records visited: 2, 2 + interval, ...
  int32_t runningModulus = 1;  // applied after every visited record
  int32_t finalModulus = 1;    // applied once at the end
};

struct ItsFieldOrder {
  // True for the day numbers of the records stored in the other order.
  bool (*selects)(int16_t dayNumber) = nullptr;
  // storedAt[f] is the slot (0..3 = bytes 2, 6, 10, 14 of the record) that
  // holds field f (0 open, 1 high, 2 low, 3 close) in such a record.
  std::array<int, 4> storedAt{0, 1, 2, 3};
};

struct ItsProducerRules {
  std::optional<ItsFileCheck> check;
  std::optional<ItsFieldOrder> fieldOrder;
};

const ItsProducerRules& itsProducerRules();
// Installs rules (tests); returns the previous ones.
ItsProducerRules installItsProducerRules(ItsProducerRules rules);

}  // namespace hv
