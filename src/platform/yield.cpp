/*
 * Swaps the process-wide yield function and hands back the old one; the gated install builds on
 * the plain one.
 */
#include "platform/yield.h"

namespace hv {

std::function<void()> installYield(std::function<void()> fn) {
  std::function<void()> old = std::move(yield_detail::installed);
  yield_detail::installed = std::move(fn);
  yield_detail::gated = false;
  return old;
}

std::function<void()> installGatedYield(std::function<void()> fn) {
  std::function<void()> old = installYield(std::move(fn));
  // Must follow installYield, which clears the flag.
  yield_detail::gated = true;
  return old;
}

}  // namespace hv
