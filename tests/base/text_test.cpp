#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <string>

#include "base/text.h"

namespace hv {
namespace {

TEST(Text, CaseAndTrim) {
  EXPECT_TRUE(iequals("WindowState", "windowstate"));
  EXPECT_FALSE(iequals("abc", "abd"));
  EXPECT_FALSE(iequals("abc", "ab"));
  EXPECT_FALSE(iequals("\xC9", "\xE9"));  // only ASCII letters fold
  EXPECT_TRUE(istartsWith("Favor12.txt", "favor"));
  EXPECT_EQ(upperAscii("tc2000v4"), "TC2000V4");
  EXPECT_EQ(lowerAscii("ASCIIDef.TXT"), "asciidef.txt");
  EXPECT_EQ(trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(trim("   "), "");
}

TEST(Text, Windows1252Decoding) {
  EXPECT_EQ(cp1252ToUtf8("abc"), "abc");
  EXPECT_EQ(cp1252ToUtf8("\x80"), "\xE2\x82\xAC");          // euro sign
  EXPECT_EQ(cp1252ToUtf8("\x93q\x94"), "\xE2\x80\x9Cq\xE2\x80\x9D");  // curly quotes
  EXPECT_EQ(cp1252ToUtf8("\xE9"), "\xC3\xA9");              // e acute
  EXPECT_EQ(cp1252ToUtf8("\x81"), "\xC2\x81");              // undefined: kept as the code
  EXPECT_EQ(cp1252ToUtf8(std::string_view("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Text, ParseNumberTakesTheWholeText) {
  struct Case {
    const char* in;
    std::optional<double> out;
  } cases[] = {
      {"12", 12},      {" 12.5 ", 12.5}, {"-3", -3},         {"+3", 3},  {".5", 0.5},      {"5.", 5},
      {"1e3", 1000},   {"&H1F", 31},     {"", std::nullopt}, {"abc", std::nullopt}, {"12abc", std::nullopt},
      {"1 2", std::nullopt}, {"--1", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseNumber(c.in), c.out) << '"' << c.in << '"';
}

TEST(Text, LeadingDecimalNumberReadsOnlyDigitsAndOnePeriod) {
  struct Case {
    const char* in;
    double out;
  } cases[] = {
      {"65280", 65280}, {"65280abc", 65280}, {" 12", 12},   {"\t7x", 7},  {"-3.5x", -3.5}, {"+7", 7},
      {".5", 0.5},      {"5.", 5},           {"1.2.3", 1.2}, {"1e3", 1},   {"1,5", 1},     {"&H1F", 0},
      {"&O17", 0},      {"True", 0},         {"", 0},        {".", 0},     {"--1", 0},     {"- 1", 0},
      {"1 2", 1},       {"0x10", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(leadingDecimalNumber(c.in), c.out) << '"' << c.in << '"';
  EXPECT_EQ(leadingDecimalNumber(std::string(400, '9')), HUGE_VAL);
}

TEST(Text, GeneralNumberFormat) {
  struct Case {
    double in;
    const char* out;
  } cases[] = {
      {0.1 + 0.2, "0.3"},                      // rounded to 15 digits
      {123456789012345.67, "123456789012346"},
      {999999999999999.9, "1E+15"},            // rounding carries into a new digit
      {-0.000123, "-0.000123"},
      {1e-15, "0.000000000000001"},
      {1.5e-300, "1.5E-300"},
      {2e100, "2E+100"},
      {-0.0, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatGeneral(c.in), c.out) << c.in;
  EXPECT_EQ(formatGeneralSingle(0.1f), "0.1");
  EXPECT_EQ(formatGeneralSingle(16777217.0f), "1.677722E+07");
  EXPECT_EQ(formatGeneralSingle(1234.5f), "1234.5");
}

// A number's text is its value rounded to 15 (a single's to 7) significant
// digits, half to even, whichever way it is worked out: compared with the C
// library's rounding over every order of size, ties and decade edges
// included.
TEST(Text, SingleTextIsTheValueRoundedToSevenDigits) {
  std::vector<float> values = {9999999.0f, 9999999.5f, 999999.94f, 1e-5f, 9.99999e-6f, 0.1f, 1.0f, 1234567.5f,
                               2345678.5f, 0.00012345675f, 8388607.5f, 65536.5f, 6.5f, 1e7f};
  uint32_t x = 12345;
  for (int i = 0; i < 300000; ++i) {
    x = x * 1664525u + 1013904223u;
    // Exponents from 2^-24 to 2^31, either sign, any mantissa.
    const uint32_t bits = (x & 0x807FFFFFu) | ((103u + (x >> 23) % 55u) << 23);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    values.push_back(f);
  }
  // Halves at the seventh digit, exactly representable.
  for (float f = 1000000.5f; f < 1000100.0f; f += 1.0f) values.push_back(f);
  for (float v : values) {
    char ref[32];
    std::snprintf(ref, sizeof ref, "%.6e", static_cast<double>(v));
    const std::string got = formatGeneralSingle(v);
    ASSERT_EQ(std::strtod(got.c_str(), nullptr), std::strtod(ref, nullptr)) << got << " for " << ref;
  }
  std::vector<double> doubles = {1e-16, 9.99999999999999e13, 99999999999999.95, 0.1, 0.3, 1e-3, 1e-7, 1e13,
                                 100.37123046875, 0.5, 12345678901234.5, 1234567890123.45};
  for (int i = 0; i < 300000; ++i) {
    x = x * 1664525u + 1013904223u;
    const uint32_t hi = x;
    x = x * 1664525u + 1013904223u;
    // Exponents from 2^-60 to 2^50, either sign, any mantissa.
    const uint64_t bits = ((static_cast<uint64_t>(hi) << 32 | x) & 0x800FFFFFFFFFFFFFull) |
                          (static_cast<uint64_t>(963u + hi % 111u) << 52);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    doubles.push_back(d);
    // Prices over a power-of-ten divisor, as the charts show them.
    doubles.push_back(static_cast<float>(hi % 100000000u) / 100.0f / 100.0);
  }
  for (double v : doubles) {
    char ref[40];
    std::snprintf(ref, sizeof ref, "%.14e", v);
    const std::string got = formatGeneral(v);
    ASSERT_EQ(std::strtod(got.c_str(), nullptr), std::strtod(ref, nullptr)) << got << " for " << ref;
  }
}

// The general format's text laid out from the C library's rounding of v to
// the significant digits ("%.*e", exact, half to even).
std::string referenceGeneral(double v, int digits) {
  if (v == 0) return "0";
  char sci[64];
  std::snprintf(sci, sizeof sci, "%.*e", digits - 1, v);
  const char* p = sci;
  std::string text = *p == '-' ? "-" : "";
  if (*p == '-') ++p;
  std::string mant;
  for (; *p != 'e'; ++p)
    if (*p != '.') mant += *p;
  const int exp = std::atoi(p + 1);
  while (mant.size() > 1 && mant.back() == '0') mant.pop_back();
  if (exp >= digits || exp < -digits) {
    text += mant.substr(0, 1);
    if (mant.size() > 1) text += "." + mant.substr(1);
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    return text + e;
  }
  if (exp < 0) return text + "0." + std::string(static_cast<size_t>(-exp - 1), '0') + mant;
  if (mant.size() <= static_cast<size_t>(exp) + 1) return text + mant + std::string(exp + 1 - mant.size(), '0');
  return text + mant.substr(0, static_cast<size_t>(exp) + 1) + "." + mant.substr(static_cast<size_t>(exp) + 1);
}

// Every way of writing a number gives the same text as the C library's
// rounding laid out in the general format, over random values of every
// size (singles from 2^-40 to 2^40, doubles from 2^-70 to 2^60).
TEST(Text, GeneralTextEqualsTheLibrarysRoundingLaidOut) {
  uint64_t x = 88172645463325252ull;
  auto next = [&] {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  };
  std::vector<float> singles = {1e-6f, 9.999999e-7f, 9999999.0f, 1e7f, 999999.5f, 1000000.5f, 0.3f, 12.5f};
  for (int i = 0; i < 200000; ++i) {
    const uint64_t r = next();
    const auto bits = static_cast<uint32_t>((r & 0x807FFFFFu) | ((87u + (r >> 32) % 81u) << 23));
    float f;
    std::memcpy(&f, &bits, sizeof f);
    singles.push_back(f);
  }
  for (float f : singles) {
    const std::string ref = referenceGeneral(static_cast<double>(f), 7);
    ASSERT_EQ(formatGeneralSingle(f), ref) << std::hexfloat << f;
    std::string appended = "x";
    appendGeneralSingle(appended, f);
    ASSERT_EQ(appended, "x" + ref);
    char text[kMaxNumberText];
    ASSERT_EQ(std::string(text, writeGeneralSingle(text, f)), ref);
  }
  std::vector<double> doubles = {1e-16, 1e14, 99999999999999.95, 0.1, 0.3, 1e15, 1e-15};
  for (int i = 0; i < 200000; ++i) {
    const uint64_t r = next();
    const uint64_t bits = (r & 0x800FFFFFFFFFFFFFull) | (static_cast<uint64_t>(953u + (r >> 52) % 131u) << 52);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    doubles.push_back(d);
  }
  for (double d : doubles) {
    const std::string ref = referenceGeneral(d, 15);
    ASSERT_EQ(formatGeneral(d), ref) << std::hexfloat << d;
    std::string appended = "x";
    appendGeneral(appended, d);
    ASSERT_EQ(appended, "x" + ref);
    char text[kMaxNumberText];
    ASSERT_EQ(std::string(text, writeGeneral(text, d)), ref);
  }
}

}  // namespace
}  // namespace hv
