// A load request: the 1-based array of tagged values that describes one
// security to load. A chart's property vector uses the same numbers for its
// items 1 to 17, so a reload passes the PPV where a request is expected.
#pragma once

#include "base/item_array.h"

namespace hv {

using LoadRequest = ItemArray;

// Item numbers of a load request (and of PPV items 1 to 17).
namespace lr {
inline constexpr int DataSource = 1;     // data-source code: "KR", "ASCII", ...
inline constexpr int SecurityName = 2;
inline constexpr int Symbol = 3;
inline constexpr int ChartNumber = 4;    // set by the chart
inline constexpr int Folder = 5;         // ends with "/"
inline constexpr int FileName = 6;
inline constexpr int BarsToLoad = 7;     // numeric text, 0 or empty for none
inline constexpr int FirstDate = 8;      // or empty
inline constexpr int LastDate = 9;       // or empty
inline constexpr int Period = 10;        // "n", "h", "d", "w", "m", "q", "yyyy"
inline constexpr int Expiry = 11;
inline constexpr int PeriodsPerBar = 12; // numeric text
inline constexpr int ListText1 = 13;     // grid column 10
inline constexpr int ListText2 = 14;     // grid column 11, trimmed
inline constexpr int PriceDivisor = 15;  // set by SelectData
inline constexpr int NonDecimal = 16;    // denominator as text, set by SelectData
inline constexpr int Item17 = 17;
inline constexpr int BarsShownFirst = 50;
inline constexpr int FullCount = 125;    // a request that creates a chart
inline constexpr int ShortCount = 17;    // the next-favourite window's reload request
}  // namespace lr

inline LoadRequest makeLoadRequest(int count = lr::FullCount) { return LoadRequest(count); }

}  // namespace hv
