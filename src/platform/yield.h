// Yielding to the event loop (DoEvents). Long operations call
// yieldToEvents() after each step. The program installs one that runs the
// Qt event loop at most once every ~15 ms; core tests leave the default
// no-op or install a scripted one. After every yield a caller re-checks that
// its window still exists and its data was not replaced.
#pragma once

#include <functional>

namespace hv {

namespace yield_detail {
// The installed yield function; empty = no-op.
inline std::function<void()> installed;
}  // namespace yield_detail

// Inline: readers call it once per bar, and most loads run with none
// installed.
inline void yieldToEvents() {
  if (yield_detail::installed) yield_detail::installed();
}
// Installs the yield function; returns the previous one. Empty = no-op.
std::function<void()> installYield(std::function<void()> fn);

}  // namespace hv
