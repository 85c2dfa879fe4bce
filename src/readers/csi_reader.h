// CSI price files: LoadFileCSI (readers.h) reads one F<n>.DTA data file of a
// CSI folder into a PriceSeries and records the security's price fraction
// under "NonDecimal"; DecodeCSIPrice turns a stored price into the series'
// fixed-point value for the entry's unit code.
#pragma once

#include <cstdint>

namespace hv {

// A stored price already times 10000 (scaled), as the fixed-point value for
// the unit code: codes 0 and up unchanged; -4, -3, -2 whole part x 100 plus
// 64ths, 32nds, 16ths, giving (whole + numerator / denominator) x 10^6,
// 10^5, 10^4; -1 whole part x 10 plus eighths, giving x 10^3; below -4, 0.
// Error 6 when the result leaves the 32-bit range.
int32_t DecodeCSIPrice(int32_t unitCode, int32_t scaled);

}  // namespace hv
