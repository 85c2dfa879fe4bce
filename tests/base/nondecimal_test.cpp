#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "base/text.h"
#include "base/nondecimal.h"
#include "chart/ppv.h"  // the chart's items 15 and 16 as a caller passes them

namespace hv {
namespace {

PPV chartWith(Variant divisor, Variant denominator) {
  PPV ppv(kPPVCount);
  ppv[lr::PriceDivisor] = std::move(divisor);
  ppv[lr::NonDecimal] = std::move(denominator);
  return ppv;
}

struct Case {
  Variant price;
  Variant divisor;
  Variant denominator;
  const char* text;
};

TEST(NonDecimal, WorkedValuesAndEdges) {
  const Case cases[] = {
      // the worked table (divisor 100)
      {int32_t{10050}, int32_t{100}, "0", "100.5"},
      {int32_t{10000}, int32_t{100}, "0", "100"},
      {int32_t{10050}, int32_t{100}, "32", "100^16"},
      {int32_t{10050}, int32_t{100}, "8", "100^4"},
      {int32_t{10003}, int32_t{100}, "32", "100^01"},
      {int32_t{999}, int32_t{100}, "4", "10^0"},
      {int32_t{999}, int32_t{100}, "32", "10^00"},
      {int32_t{-10050}, int32_t{100}, "32", "-100^16"},
      {int32_t{-1}, int32_t{100}, "32", "-1"},
      // -1 whatever the divisor and denominator
      {int32_t{-1}, int32_t{100}, "0", "-1"},
      {int32_t{-1}, int32_t{0}, "", "-1"},
      {"-1", int32_t{100}, "32", "-1"},
      // decimal display: general format with a point
      {int32_t{75}, int32_t{100}, "0", "0.75"},
      {int32_t{-75}, int32_t{100}, "0", "-0.75"},
      {int32_t{1}, int32_t{3}, "0", "0.333333333333333"},
      {int32_t{0}, int32_t{100}, "0", "0"},
      {"10050", "100", "0", "100.5"},
      {Variant(), int32_t{100}, Variant(), "0"},  // empty items count as 0
      // an exact half of a 32nd rounds up
      {int32_t{100015625}, int32_t{1000000}, "32", "100^01"},
      {int32_t{100046875}, int32_t{1000000}, "32", "100^02"},  // 1.5/32
      // padding by denominator
      {int32_t{3 * 625}, int32_t{10000}, "16", "0^03"},   // 3/16
      {int32_t{15 * 625}, int32_t{10000}, "16", "0^15"},  // 15/16
      {int32_t{3 * 1250}, int32_t{10000}, "8", "0^3"},    // 3/8
      {int32_t{10000 + 5000}, int32_t{10000}, "2", "1^1"},
      {int32_t{64984375}, int32_t{1000000}, "64", "64^63"},
      // the sign stands before the whole part only
      {int32_t{-999}, int32_t{100}, "32", "-10^00"},
      {-100.5, int32_t{1}, "32", "-100^16"},
      // failures
      {int32_t{10050}, int32_t{0}, "32", "0"},
      {int32_t{10050}, int32_t{0}, "0", "0"},
      {int32_t{10050}, int32_t{100}, "", "0"},
      {int32_t{10050}, "abc", "32", "0"},
      {"abc", int32_t{100}, "32", "0"},
      {1e12, int32_t{1}, "32", "0"},  // whole part beyond 32 bits
      {1e12, int32_t{1}, "0", "1000000000000"},
  };
  for (const Case& c : cases) {
    const std::string got = FormatNonDecimalPrice(chartWith(c.divisor, c.denominator), c.price);
    EXPECT_EQ(got, c.text) << CStr(c.price) << " / " << CStr(c.divisor) << " in " << CStr(c.denominator);
  }
}

TEST(NonDecimal, DecimalDisplayIsTheGeneralFormatOfTheQuotient) {
  const double prices[] = {0, 1, 5, 7, 10, 75, 100, 10050, 1003125, 2147483647, 123456789012345, 999999999999999};
  double divisor = 1;
  for (int k = 0; k <= 16; ++k, divisor *= 10) {
    for (double p : prices) EXPECT_EQ(FormatNonDecimalPrice(p, divisor, 0), formatGeneral(p / divisor)) << p << "/" << divisor;
  }
  for (double divisor2 : {3.0, 7.0, 1024.0, 0.5})
    for (double p : prices) EXPECT_EQ(FormatNonDecimalPrice(p, divisor2, 0), formatGeneral(p / divisor2)) << p << "/" << divisor2;
}

// Decimal display over a power-of-ten divisor works from the price's own
// digits (short binary fractions included, as the averages of prices have):
// the same text as the general format of the quotient, over random prices of
// every size, whole numbers, singles and binary fractions, either sign.
TEST(NonDecimal, DecimalDisplayOverAPowerOfTenIsTheQuotientsText) {
  uint64_t x = 0x9E3779B97F4A7C15ull;
  auto next = [&] {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  };
  std::vector<double> prices = {0, 1, 0.5, 0.25, 999999999999999, 999999999999999.5, 1e15, 0.1, 1.0 / 3};
  for (int i = 0; i < 20000; ++i) {
    const uint64_t r = next();
    // Singles from 2^-30 to 2^52.
    const auto bits = static_cast<uint32_t>((r & 0x807FFFFFu) | ((97u + (r >> 32) % 83u) << 23));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    prices.push_back(f);
    // Whole numbers of 1 to 16 digits over 2^0 to 2^24.
    const double whole = static_cast<double>((r >> 8) % (uint64_t{1} << (1 + (r % 53))));
    prices.push_back(std::ldexp(whole, -static_cast<int>((r >> 3) % 25)));
    prices.push_back(static_cast<double>(static_cast<int32_t>(r >> 20)));
  }
  double divisor = 1;
  for (int k = 0; k <= 16; ++k, divisor *= 10) {
    for (double p : prices) {
      const double q = std::fabs(p) / divisor;
      const std::string expected = p == -1 ? "-1" : (p < 0 ? "-" : "") + formatGeneral(q);
      ASSERT_EQ(FormatNonDecimalPrice(p, divisor, 0), expected) << std::hexfloat << p << " / " << divisor;
    }
  }
}

TEST(NonDecimal, NumericOverloadAgrees) {
  EXPECT_EQ(FormatNonDecimalPrice(10050, 100, 32), "100^16");
  EXPECT_EQ(FormatNonDecimalPrice(10050, 100, 0), "100.5");
  EXPECT_EQ(FormatNonDecimalPrice(-1, 0, 0), "-1");
  EXPECT_EQ(FormatNonDecimalPrice(5, 0, 8), "0");
}

TEST(NonDecimal, ShortPropertyVectorGivesZero) {
  PPV shortVector(10);
  EXPECT_EQ(FormatNonDecimalPrice(shortVector, Variant(int32_t{10050})), "0");
}

}  // namespace
}  // namespace hv
