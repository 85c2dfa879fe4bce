#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
}  // namespace hv
