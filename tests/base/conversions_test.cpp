/*
 * Pins down how Variant values convert to numbers, booleans and text, and which error each bad
 * input raises. The strict conversions reject text that is not wholly a number, while Val reads as
 * far as it can and gives 0 when there is nothing to read. Errors are compared by number through
 * errorOf, so overflow and type mismatch cannot be mistaken for each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/runtime_error.h"
#include "base/variant.h"
#include "support/run_time_error.h"

namespace hv {
namespace {


// A tie goes to the even neighbour: 1.5 and 2.5 both give 2. The pair 2.4999 and 2.5001 shows that
// the tie rule applies to exact halves alone.
TEST(Conversions, CIntAndCLngRoundHalvesToEven) {
  struct Case {
    double in;
    int32_t out;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(CLng(Variant(c.in)), c.out) << c.in;
    EXPECT_EQ(CInt(Variant(c.in)), c.out) << c.in;
  }
  EXPECT_EQ(CInt(Variant("2.5")), 2);
  EXPECT_EQ(CLng(Variant(" 3.5 ")), 4);
  EXPECT_EQ(CInt(Variant(true)), -1);
  EXPECT_EQ(CLng(Variant()), 0);
}

TEST(Conversions, RangeEndsAndOverflow) {
  // Rounding comes before the range check. 32767.4 becomes 32767 and fits, but 32767.5 ties to the
  // even 32768 and overflows below.
  EXPECT_EQ(CInt(Variant(32767.4)), 32767);
  EXPECT_EQ(CInt(Variant(-32768.5)), -32768);  // the half goes to the even end, which fits
  EXPECT_EQ(CLng(Variant(-2147483648.5)), INT32_MIN);
  EXPECT_EQ(CLng(Variant("2147483647")), INT32_MAX);

  const double overflowing[] = {32767.5, -32769.0, 1e10};
  for (double v : overflowing) EXPECT_EQ(errorOf([&] { CInt(Variant(v)); }), err::Overflow) << v;
  EXPECT_EQ(errorOf([] { CLng(Variant(2147483647.5)); }), err::Overflow);
  // The text is a valid number that is too large, so the error is overflow and not type mismatch.
  EXPECT_EQ(errorOf([] { CLng(Variant("1e300")); }), err::Overflow);
  // NaN compares false with both limits, so a check made of two out-of-range comparisons would let
  // it through.
  EXPECT_EQ(errorOf([] { CLng(Variant(std::numeric_limits<double>::quiet_NaN())); }), err::Overflow);
  // 1e39 fits a double but lies above the largest single, about 3.4e38.
  EXPECT_EQ(errorOf([] { CSng(Variant(1e39)); }), err::Overflow);
  EXPECT_EQ(errorOf([] { CDbl(Variant("1e400")); }), err::Overflow);
}

TEST(Conversions, TextThatIsNoNumberIsATypeMismatch) {
  // "inf", "nan" and "0x10" are here because the C library's strtod would accept them.
  const char* texts[] = {"abc", "12abc", "", "  ", "1 2", "+-1", "inf", "nan", "0x10", "1.2.3"};
  for (const char* t : texts) {
    EXPECT_EQ(errorOf([&] { CDbl(Variant(t)); }), err::TypeMismatch) << t;
    EXPECT_EQ(errorOf([&] { CInt(Variant(t)); }), err::TypeMismatch) << t;
    EXPECT_FALSE(IsNumeric(Variant(t))) << t;
  }
  EXPECT_EQ(errorOf([] { CBool(Variant("yes")); }), err::TypeMismatch);
}

TEST(Conversions, NumericTextsAndBooleans) {
  EXPECT_DOUBLE_EQ(CDbl(Variant(" 12.5 ")), 12.5);
  EXPECT_DOUBLE_EQ(CDbl(Variant("-.5")), -0.5);
  EXPECT_DOUBLE_EQ(CDbl(Variant("1E3")), 1000);
  EXPECT_DOUBLE_EQ(CDbl(Variant("&H1F")), 31);
  EXPECT_DOUBLE_EQ(CDbl(Variant("True")), -1);
  EXPECT_TRUE(CBool(Variant("TRUE")));
  EXPECT_FALSE(CBool(Variant("false")));
  EXPECT_FALSE(CBool(Variant("0")));
  // Truth is tested on the unrounded value; rounding first would turn 0.001 into false.
  EXPECT_TRUE(CBool(Variant(0.001)));
  EXPECT_TRUE(IsNumeric(Variant("-1")));
  EXPECT_FLOAT_EQ(CSng(Variant("0.1")), 0.1f);
}

// Blanks between digits are skipped, so "  12 34 x" is 1234. An exponent mark without digits is
// dropped ("12e" is 12), and d works like e ("1d2" is 100).
TEST(Conversions, ValReadsTheLeadingNumber) {
  struct Case {
    const char* in;
    double out;
  } cases[] = {
      {"", 0},          {"abc", 0},       {"12abc", 12},     {"  12 34 x", 1234}, {"-.5", -0.5},
      {"+7", 7},        {"--5", 0},       {"1.2.3", 1.2},    {"1.5e3x", 1500},    {"12e", 12},
      {"1d2", 100},     {"&H1F", 31},     {"&O17", 15},      {".", 0},            {"- 5", -5},
      {"\t3\r\n", 3},  {"0.75", 0.75},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(Variant(c.in)), c.out) << '"' << c.in << '"';
  EXPECT_DOUBLE_EQ(Val(Variant(2.5)), 2.5);

  // Beyond the range of a double: too small is 0, too large out of range.
  for (const char* tiny : {"1E-400", "-1e-999x", "123456e-330", "0.0001e-320"})
    EXPECT_EQ(Val(Variant(tiny)), 0.0) << tiny;
  // The last exponent does not fit 64 bits, so adding up its digits must not wrap round to a small
  // number.
  for (const char* huge : {"1E400", "1d999", " 0.5 e 400", "1e99999999999999999999"})
    EXPECT_EQ(Val(Variant(huge)), HUGE_VAL) << huge;
  EXPECT_EQ(Val(Variant("-1E400")), -HUGE_VAL);
  EXPECT_EQ(errorOf([] { CLng(Variant(Val(Variant("1E400")))); }), err::Overflow);
  EXPECT_DOUBLE_EQ(Val(Variant()), 0);
}

// Doubles keep 15 significant digits and singles 7: 0.1 + 0.2 gives "0.3", and 12345678.0f gives
// "1.234568E+07". The value 1e15 needs 16 digits and therefore switches to an exponent.
TEST(Conversions, CStrWritesTheGeneralNumberFormat) {
  struct Case {
    Variant in;
    const char* out;
  } cases[] = {
      {Variant(0.75), "0.75"},
      {Variant(100.5), "100.5"},
      {Variant(100.0), "100"},
      {Variant(-2.5), "-2.5"},
      {Variant(0.1 + 0.2), "0.3"},
      {Variant(1.0 / 3), "0.333333333333333"},
      {Variant(123456789012345.0), "123456789012345"},
      {Variant(1e15), "1E+15"},
      {Variant(1.5e20), "1.5E+20"},
      {Variant(0.0), "0"},
      {Variant(0.1f), "0.1"},
      {Variant(12345678.0f), "1.234568E+07"},
      {Variant(int16_t{-7}), "-7"},
      {Variant(int32_t{123456}), "123456"},
      {Variant(true), "True"},
      {Variant(false), "False"},
      {Variant(), ""},
      {Variant("text"), "text"},
  };
  for (const Case& c : cases) EXPECT_EQ(CStr(c.in), c.out);
}

TEST(Conversions, TextRoundTripsThroughCStrAndCDbl) {
  // These values need at most 15 significant digits. 1.0 / 3 would not return, since its text
  // stops at 0.333333333333333.
  const double values[] = {0.1, 1234.5678, -0.000123, 98765.4321, 1e-7, 3.14159265358979};
  for (double v : values) EXPECT_DOUBLE_EQ(CDbl(Variant(CStr(Variant(v)))), v) << v;
}

}  // namespace
}  // namespace hv
