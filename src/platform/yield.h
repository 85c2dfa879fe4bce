// Yielding to the event loop (DoEvents). Long operations call
// yieldToEvents() after each step. The program installs one that runs the
// Qt event loop at most once every ~15 ms; core tests leave the default
// no-op or install a scripted one. After every yield a caller re-checks that
// its window still exists and its data was not replaced.
//
// Parts worked out beside the caller (base/parallel_parts.h) read the
// caller's data, which the event loop may change: they are finished before
// an installed yield runs, or, for one installed as gated, before it runs
// the event loop (it calls finishPartsBeside itself, and only then).
#pragma once

#include <functional>

#include "base/parallel_parts.h"

namespace hv {

namespace yield_detail {
// The installed yield function; empty = no-op.
inline std::function<void()> installed;
// Whether it finishes the parts beside the caller itself.
inline bool gated = false;
}  // namespace yield_detail

// Inline: readers call it once per bar, and most loads run with none
// installed.
inline void yieldToEvents() {
  if (yield_detail::installed) {
    if (!yield_detail::gated) finishPartsBeside();
    yield_detail::installed();
  }
}
// Installs the yield function; returns the previous one. Empty = no-op.
std::function<void()> installYield(std::function<void()> fn);
// The same for a function that calls finishPartsBeside before it runs the
// event loop.
std::function<void()> installGatedYield(std::function<void()> fn);

}  // namespace hv
