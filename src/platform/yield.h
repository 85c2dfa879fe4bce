// Yielding to the event loop (DoEvents). Long operations call
// yieldToEvents() after each step. The program installs one that runs the
// Qt event loop at most once every ~15 ms; core tests leave the default
// no-op or install a scripted one. After every yield a caller re-checks that
// its window still exists and its data was not replaced.
#pragma once

#include <functional>

namespace hv {

namespace detail {
// The installed yield; empty when none is (a loop's per-step call then costs
// one test).
inline std::function<void()> yieldFunction;
}  // namespace detail

inline void yieldToEvents() {
  if (detail::yieldFunction) detail::yieldFunction();
}
// Installs the yield function; returns the previous one. Empty = no-op.
std::function<void()> installYield(std::function<void()> fn);

}  // namespace hv
