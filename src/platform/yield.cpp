#include "platform/yield.h"

namespace hv {

namespace {
std::function<void()>& slot() {
  static std::function<void()> fn;
  return fn;
}
}  // namespace

void yieldToEvents() {
  if (slot()) slot()();
}

std::function<void()> installYield(std::function<void()> fn) {
  std::function<void()> old = std::move(slot());
  slot() = std::move(fn);
  return old;
}

}  // namespace hv
