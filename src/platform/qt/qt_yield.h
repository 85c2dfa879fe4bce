// The program's yield: runs Qt's pending events, at most once every ~15 ms,
// so a loop that yields after every bar does not spend its time in the
// event loop. It finishes the parts worked out beside the caller before it
// runs the events (installed with installGatedYield).
#pragma once

namespace hv {

void qtYieldToEvents();

}  // namespace hv
