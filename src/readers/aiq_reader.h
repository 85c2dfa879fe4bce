// AIQ bar files (<symbol>.DTA): LoadFileAIQ (readers.h) reads every bar slot
// of one into a PriceSeries, dating the slots by weekdays from the header's
// first day; ReadAIQIndex tells how many slots hold data.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

// The number of bar slots to read from the bar file at path: the slots up to
// the last one with a non-zero close (all of them when every close is 0);
// 0 or less when there is nothing to read, -53 when there is no such file,
// -9999 when it is no AIQ bar file or its layout letters are not readable.
// Only whole slots count.
int32_t ReadAIQIndex(const std::string& path);

}  // namespace hv
