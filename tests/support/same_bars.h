// Whether two price series hold the same bars, array by array, for the tests
// that compare a fast route with the one it replaces.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "base/price_series.h"

namespace hv::test {

namespace detail {
template <typename T>
bool sameArray(const char* name, const std::vector<T>& a, const std::vector<T>& b, ::testing::AssertionResult& r) {
  if (a.size() != b.size()) {
    r = ::testing::AssertionFailure() << name << ": " << a.size() << " elements against " << b.size();
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i])) {
      r = ::testing::AssertionFailure() << name << "[" << i << "]: " << a[i] << " against " << b[i];
      return false;
    }
  return true;
}
}  // namespace detail

// Success when the dates, prices and volumes are equal element by element;
// otherwise names the first element that differs.
inline ::testing::AssertionResult sameBars(const PriceSeries& a, const PriceSeries& b) {
  ::testing::AssertionResult r = ::testing::AssertionSuccess();
  detail::sameArray("dates", a.dates, b.dates, r) && detail::sameArray("open", a.open, b.open, r) &&
      detail::sameArray("high", a.high, b.high, r) && detail::sameArray("low", a.low, b.low, r) &&
      detail::sameArray("close", a.close, b.close, r) && detail::sameArray("volume", a.volume, b.volume, r);
  return r;
}

}  // namespace hv::test
