// The price-file readers. Every reader takes the load request, the series to
// fill and the show-progress flag (the eight arguments of the reader
// contract: the series carries the six arrays). On success the series holds
// n bars (dates 0..n, the others 1..n); on failure it is left as the empty
// series (every array the single element 0) after the reader reported why.
#pragma once

#include "base/load_request.h"
#include "base/price_series.h"

namespace hv {

using ReaderFn = void (*)(LoadRequest& request, PriceSeries& series, bool showProgress);

void LoadFileKR(LoadRequest& request, PriceSeries& series, bool showProgress);     // "KR"
void LoadFileBR(LoadRequest& request, PriceSeries& series, bool showProgress);     // "BR"
void LoadFileITS(LoadRequest& request, PriceSeries& series, bool showProgress);    // "ITS"
void LoadFileTS(LoadRequest& request, PriceSeries& series, bool showProgress);     // "TS" (Telescan)
void LoadFileCSI(LoadRequest& request, PriceSeries& series, bool showProgress);    // "CSI"
void LoadFileTC2000(LoadRequest& request, PriceSeries& series, bool showProgress); // "TC"
void LoadFileTT(LoadRequest& request, PriceSeries& series, bool showProgress);     // "TT" (TechTools)
void LoadFileAIQ(LoadRequest& request, PriceSeries& series, bool showProgress);    // "AIQ"
void LoadFileASCII(LoadRequest& request, PriceSeries& series, bool showProgress);  // "ASCII"
void LoadFileMS(LoadRequest& request, PriceSeries& series, bool showProgress);     // "MS" (Metastock)
void LoadFileTC2000v4(LoadRequest& request, PriceSeries& series, bool showProgress);  // "TC4"
void LoadFileOD40(LoadRequest& request, PriceSeries& series, bool showProgress);   // "OD40" (Omega DataManager 4.0)

}  // namespace hv
