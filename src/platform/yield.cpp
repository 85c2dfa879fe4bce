#include "platform/yield.h"

namespace hv {

std::function<void()> installYield(std::function<void()> fn) {
  std::function<void()> old = std::move(detail::yieldFunction);
  detail::yieldFunction = std::move(fn);
  return old;
}

}  // namespace hv
