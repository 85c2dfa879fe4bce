// The chart's entry of Fibonacci sets, shared with the EnterPoints window:
// the number of sets entered, counting the one being entered (0 to 10), and
// which of its two points the next click on a chart pane gives.
#pragma once

#include <cstdint>

namespace hv {

inline int32_t PointEntryStep = 0;
inline bool FiboPoint1Pending = false;
inline bool FiboPoint2Pending = false;

// EnterPoints' Abort: gives up the set being entered.
inline void abortPointEntry() {
  if (PointEntryStep > 0) --PointEntryStep;
  FiboPoint1Pending = false;
  FiboPoint2Pending = false;
}

}  // namespace hv
