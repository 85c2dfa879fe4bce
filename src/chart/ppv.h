// A chart's property vector: 125 tagged values, items 1 to 125. Items 1 to
// 17 mean what the same items of a load request mean.
#pragma once

#include "base/item_array.h"
#include "data/load_request.h"

namespace hv {

using PPV = ItemArray;
inline constexpr int kPPVCount = 125;

}  // namespace hv
