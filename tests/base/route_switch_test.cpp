#include "base/route_switch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

namespace hv {
namespace {

// Each guard gives back the value it found, however its scope ends: nested
// guards unwind in order, and one left by an exception (as a failed fatal
// assertion in a helper leaves its scope) still restores the switch.
TEST(RouteSwitch, AGuardGivesBackTheValueItFoundHoweverItsScopeEnds) {
  RouteSwitch<int64_t> from{2048};
  {
    const ScopedSwitch outer(from, 0);
    EXPECT_EQ(from.get(), 0);
    {
      const ScopedSwitch inner(from, INT64_MAX);
      EXPECT_EQ(from.get(), INT64_MAX);
    }
    EXPECT_EQ(from.get(), 0);
  }
  EXPECT_EQ(from.get(), 2048);

  RouteSwitch<bool> plain{false};
  EXPECT_THROW(
      {
        const ScopedSwitch route(plain, true);
        EXPECT_TRUE(plain.get());
        throw std::runtime_error("a check failed");
      },
      std::runtime_error);
  EXPECT_FALSE(plain.get());
}

}  // namespace
}  // namespace hv
