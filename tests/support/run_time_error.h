// The run-time error number a call raises, 0 when it raises none.
#pragma once

#include "base/runtime_error.h"

namespace hv {

inline int errorOf(auto&& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

}  // namespace hv
