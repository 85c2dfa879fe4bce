// The broker window as the Open dialog's combined summary sees it
// (SummaryWindow over BrokerWindow and the frame's broker-window flag).
#pragma once

#include "opendialog/open_loop.h"

namespace hv {

SummaryWindow& brokerSummaryWindow();

}  // namespace hv
