/*
 * Compares roundHalfEven with the C library's nearbyint, which rounds ties to even in the default
 * rounding mode, on chosen edge values and on random quarters. The conversions to whole numbers
 * built on the same rule are checked at ties and at a range end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "base/checked.h"

namespace hv {
namespace {

TEST(RoundHalfEven, AgreesWithTheLibraryRounding) {
  const double cases[] = {0.5,  1.5,  2.5,  -0.5, -1.5, -2.5, 0.49999999999999994, 123449.5, 123450.5,
                          1e15 + 0.5, 2251799813685247.5, 4503599627370495.5, 9007199254740993.0, -7.25e18,
                          std::numeric_limits<double>::denorm_min(), 214748364.75};
  for (double v : cases) {
    EXPECT_EQ(roundHalfEven(v), std::nearbyint(v)) << v;
    // Zero and negative zero compare equal, so the sign is checked separately: -0.5 must give
    // -0.0.
    EXPECT_EQ(std::signbit(roundHalfEven(-v)), std::signbit(std::nearbyint(-v))) << v;
  }
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> any(-3e9, 3e9);
  for (int i = 0; i < 20000; ++i) {
    const double v = std::round(any(gen) * 4) / 4;  // many exact quarters and halves
    ASSERT_EQ(roundHalfEven(v), std::nearbyint(v)) << v;
  }
  EXPECT_TRUE(std::isnan(roundHalfEven(std::nan(""))));
  EXPECT_EQ(roundToLong(12344.5), 12344);
  EXPECT_EQ(roundToLong(-12345.5), -12346);
  EXPECT_EQ(roundToInt(-32768.5), -32768);
  // The tie goes to the even 32768, one above the 16-bit range, whereas -32768.5 above rounds back
  // into it.
  EXPECT_THROW(roundToInt(32767.5), RuntimeError);
}

}  // namespace
}  // namespace hv
