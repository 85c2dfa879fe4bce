#include "platform/yield.h"

namespace hv {

std::function<void()> installYield(std::function<void()> fn) {
  std::function<void()> old = std::move(yield_detail::installed);
  yield_detail::installed = std::move(fn);
  return old;
}

}  // namespace hv
