/*
 * Holds the one host that loadHost hands out and keeps its progress value within 0 to the maximum.
 */
#include "readers/load_host.h"

#include "base/runtime_error.h"

namespace hv {

void LoadHost::setProgressMax(float max) {
  if (!(max > 0.0f)) raise(err::InvalidPropertyValue);
  max_ = max;
  if (value_ > max_) value_ = max_;
}

void LoadHost::setProgressValue(float value) {
  if (!(value >= 0.0f && value <= max_)) raise(err::InvalidPropertyValue);
  value_ = value;
}

namespace {
std::unique_ptr<LoadHost>& slot() {
  static std::unique_ptr<LoadHost> h = std::make_unique<LoadHost>();
  return h;
}
}  // namespace

LoadHost& loadHost() { return *slot(); }

std::unique_ptr<LoadHost> installLoadHost(std::unique_ptr<LoadHost> host) {
  std::unique_ptr<LoadHost> old = std::move(slot());
  // A null host is replaced by a default one, so loadHost always has an object to return.
  slot() = host ? std::move(host) : std::make_unique<LoadHost>();
  return old;
}

}  // namespace hv
