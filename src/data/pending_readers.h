// Readers of the data products whose file formats are not read yet
// (TeleChart 2000 v4, Omega DataManager 3.5 and 4.0, TradeStation
// Link). Each answers as a reader whose data cannot be found: the empty
// series, the progress bar back at 0, and an error report under the
// reader's trace name. The dispatcher's table names them;
// a product's entry there moves to its real reader when that lands.
#pragma once

#include "base/load_request.h"
#include "base/price_series.h"

namespace hv::pending {

void LoadFileOD35(LoadRequest& request, PriceSeries& series, bool showProgress);
void LoadFileTSL(LoadRequest& request, PriceSeries& series, bool showProgress);

}  // namespace hv::pending
