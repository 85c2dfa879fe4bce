/*
 * Checks the routines that turn stored prices, volumes, dates and times into the program's own
 * values, where a price is a 32-bit integer of ten-thousandths. Two kinds of check are used:
 * tables of worked values, and comparisons of a fast route with a slower one over many inputs,
 * such as four singles at once against one at a time. The random inputs come from fixed seeds, so
 * a failure repeats. Tests that touch the two-digit-year setting create a ReaderHarness first, and
 * within a test the order of SaveSetting calls matters, because some routines read the pivot at
 * each call.
 */
#include "readers/decoders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "base/runtime_error.h"
#include "platform/settings_store.h"
#include "reader_harness.h"
#include "support/run_time_error.h"

namespace hv {
namespace {

using test::ReaderHarness;

// Takes ints so that bytes above 0x7F can be written plainly. The braces list single characters,
// so zero bytes stay in the string instead of ending it.
std::string bytes4(int b1, int b2, int b3, int b4) {
  return {static_cast<char>(b1), static_cast<char>(b2), static_cast<char>(b3), static_cast<char>(b4)};
}

TEST(Decoders, FixedPriceAndVolumeRoundHalfToEvenAndOverflowOnBadFloats) {
  EXPECT_EQ(fixedPrice(12.345f), 123450);
  EXPECT_EQ(fixedPrice(0.00004f), 0);
  EXPECT_EQ(fixedPrice(214748.3647), 2147483647);
  EXPECT_EQ(fixedPrice(-1.25), -12500);
  EXPECT_EQ(wholeVolume(1234.5f), 1234);
  EXPECT_EQ(wholeVolume(1235.5f), 1236);
  // 214748.3648 is one ten-thousandth above the largest price that fits, 2147483647, which is
  // checked above.
  for (double bad : {214748.3648, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    try {
      fixedPrice(bad);
      ADD_FAILURE() << bad;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), err::Overflow);
    }
  }
  EXPECT_THROW(wholeVolume(3e9), RuntimeError);
}

TEST(Decoders, SinglePricesComeBackAsWritten) {
  // The single nearest 1158.18 is 1158.180054...: x 10000 from its exact
  // value would give 11581801.
  struct Case {
    float stored;
    int32_t price;
  };
  // Near 84000 neighbouring singles lie 1/128 apart, so 84000.01f really holds 84000.0078125.
  // Scaling that exact value would give 840000078; the price must come from the shortest decimal
  // that names the single, giving 840000100. Halves go to the even price: 0.00005 gives 0 and
  // 0.00015 gives 2.
  const Case cases[] = {
      {1158.18f, 11581800},  {1210.0f, 12100000},   {1209.99f, 12099900},  {840.0f, 8400000},
      {840.01f, 8400100},    {839.9999f, 8399999},  {840.0001f, 8400001},  {838.8608f, 8388608},
      {8400.01f, 84000100},  {8400.07f, 84000700},  {8399.99f, 83999900},  {8400.123f, 84001230},
      {84000.01f, 840000100}, {84000.08f, 840000800}, {83999.99f, 839999900}, {84000.5f, 840005000},
      {12.345f, 123450},     {0.0001f, 1},          {0.00005f, 0},         {0.00015f, 2},
      {0.00004f, 0},         {-1158.18f, -11581800}, {0.0f, 0},             {214748.36f, 2147483600},
  };
  for (const Case& c : cases) EXPECT_EQ(fixedPriceOfSingle(c.stored), c.price) << c.stored;
  // 214748.36 still fits as 2147483600, but the next value here would need more than 2147483647.
  for (float bad : {214748.38f, 3e9f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    EXPECT_THROW(fixedPriceOfSingle(bad), RuntimeError) << bad;
}

TEST(Decoders, FastShortestDecimalAgreesWithTheShortestText) {
  // Every single around the table's prices, and a spread of random ones over
  // the price range (an exhaustive run over all singles from 2^-17 to
  // 140,000 found no difference).
  const auto same = [](float v) {
    const double fast = shortestDecimalScaled(v, 4), text = shortestDecimalScaledByText(v, 4);
    if (fast != text) ADD_FAILURE() << v << ": " << fast << " against " << text;
    return fast == text;
  };
  // Steps down 20000 singles and then up 40000, which covers both sides of each centre. Several
  // walks cross a power of two, where the spacing of singles doubles.
  for (float centre : {0.0001f, 0.5f, 1.0f, 840.0f, 1024.0f, 1158.18f, 8400.0f, 16384.0f, 84000.0f, 131071.0f}) {
    float v = centre;
    for (int i = 0; i < 20000; ++i) v = std::nextafter(v, 0.0f);
    for (int i = 0; i < 40000 && same(v); ++i) v = std::nextafter(v, 1e9f);
  }
  uint32_t state = 12345;
  for (int i = 0; i < 200000; ++i) {
    state = state * 1664525u + 1013904223u;
    // The top 23 bits of the state become the fraction of a number from 1 up to 2, and the
    // exponent runs from -17 to 16. The values thus spread from 2^-17 to just under 131072.
    const float v = std::ldexp(1.0f + static_cast<float>(state >> 9) / 8388608.0f, static_cast<int>(state % 34) - 17);
    if (!same(v)) break;
  }
  // Singles are 1/64 apart here, so 131072.12 and 131072.13 both name this one and both lie 0.005
  // away from it.
  EXPECT_EQ(shortestDecimalScaled(131072.125f, 4), 1310721200.0) << "a tie between two shortest decimals goes to the even one";
  EXPECT_EQ(shortestDecimalScaled(1.5f, 2), 150.0);
}

TEST(Decoders, FourSinglesAtOnceAgreeWithOneAtATime) {
  // Every price the four-at-a-time test decides is the one-at-a-time price;
  // what it leaves undecided goes one at a time.
  std::vector<float> values = {
      0.0f, -0.0f, 1.0f, -1.0f, 12.34f, -12.34f, 20.01f, 20.51f, 1023.99f, 1023.9999f, 1024.0f, 1158.18f,
      0.03125f, 0.09375f, 511.03125f, 100.00005f,  // ten-thousandths ending in a half exactly
      0.0001f, 0.00005f, 0.00015f, 0x1p-16f, std::nextafter(0x1p-16f, 0.0f), 0x1p-17f,
      std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
      std::numeric_limits<float>::min(), 0x1.fffffcp-127f,  // denormals and the smallest normal
      512.0f, std::nextafter(512.0f, 0.0f), std::nextafter(1024.0f, 0.0f), 131071.99f, 214748.36f, 214748.38f,
      3e9f, -3e9f, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
      std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
      std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN()};
  // Any bit pattern (NaN and infinity bytes of damaged files included), the
  // price range at random, and decimals of up to four places.
  uint32_t state = 2024;
  const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
  for (int i = 0; i < 100000; ++i) {
    // Each round adds four values: any bit pattern, a number from 2^-18 to just under 4096, a
    // decimal from -1000 to 999.9999 and one from 0 to 999.99. The 40 values listed above fill ten
    // whole groups, so each later group of four mixes these kinds, and a damaged value must not
    // disturb its neighbours.
    const uint32_t bits = next();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    values.push_back(v);
    values.push_back(std::ldexp(1.0f + static_cast<float>(next() >> 9) / 8388608.0f, static_cast<int>(next() % 30) - 18));
    values.push_back(static_cast<float>(static_cast<int>(next() % 20000000) - 10000000) / 10000.0f);
    values.push_back(static_cast<float>(next() % 100000) / 100.0f);
  }
  const auto scalar = [](float v, int32_t& price) {
    try {
      price = fixedPriceOfSingle(v);
      return true;
    } catch (const RuntimeError&) {
      return false;
    }
  };
  int decidedCount = 0;
  for (size_t i = 0; i + 4 <= values.size(); i += 4) {
    int32_t out[4];
    const unsigned decided = fixedPricesOfFourSingles(&values[i], out);
    for (int j = 0; j < 4; ++j) {
      // Bit j of the mask belongs to out[j]. Where it is clear, out[j] is not looked at.
      if ((decided >> j & 1u) == 0) continue;
      ++decidedCount;
      const float v = values[i + static_cast<size_t>(j)];
      int32_t expected = 0;
      ASSERT_TRUE(scalar(v, expected)) << v << " decided, but one at a time raises an error";
      ASSERT_EQ(out[j], expected) << v;
    }
  }
#if defined(__SSE2__)
  // The loop above would also pass if nothing were ever decided. This bound rules that out, but
  // just where SSE2 is present.
  EXPECT_GT(decidedCount, static_cast<int>(values.size()) / 3);
  // Prices of two decimals below 512 are all decided; larger, tied, and
  // damaged ones are not.
  for (int cents = 0; cents < 51200; cents += 4) {
    const float v[4] = {cents / 100.0f, (cents + 1) / 100.0f, -(cents + 2) / 100.0f, (cents + 3) / 100.0f};
    int32_t out[4];
    ASSERT_EQ(fixedPricesOfFourSingles(v, out), 0xFu) << cents;
  }
  const float undecided[4] = {1024.0f, 0.03125f, std::numeric_limits<float>::quiet_NaN(),
                              -std::numeric_limits<float>::infinity()};
  int32_t out[4];
  EXPECT_EQ(fixedPricesOfFourSingles(undecided, out), 0u);
#endif
}

TEST(Decoders, MBFToSingle) {
  struct Case {
    std::string in;
    float out;
  };
  // The last byte is the exponent, with 0x81 standing for 2^0, and the lower 23 bits are the
  // fraction after a leading 1. For 990105 the exponent 0x94 gives 2^19 and the fraction is
  // 0x71B990: (8388608 + 7453072) / 16 = 990105. Text shorter than four bytes gives 0.
  const Case cases[] = {
      {bytes4(0, 0, 0, 0x81), 1.0f},
      {bytes4(0, 0, 0x20, 0x84), 10.0f},
      {bytes4(0, 0, 0x80, 0x81), 1.0f},  // sign bit ignored
      {bytes4(0, 0, 0, 0xFF), 0.0f},     // beyond 32 bits
      {bytes4(0, 0, 0, 0x9F), 1073741824.0f},
      {bytes4(0, 0, 0, 0xA0), 0.0f},  // 2^31 is out of range
      {bytes4(0x90, 0xB9, 0x71, 0x94), 990105.0f},
      {"abc", 0.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(MBFToSingle(c.in), c.out);
  // Four zero bytes decode to a tiny positive number, not to 0, so a test for an exact zero would
  // miss it. As a price it rounds to 0.
  const float tiny = MBFToSingle(bytes4(0, 0, 0, 0));
  EXPECT_GT(tiny, 0.0f);
  EXPECT_LT(tiny, 3e-39f);
  EXPECT_EQ(fixedPrice(tiny), 0);
}

TEST(Decoders, SingleDigitsText) {
  EXPECT_EQ(singleDigitsText(990105.0f), "990105");
  EXPECT_EQ(singleDigitsText(1000105.0f), "1000105");
  EXPECT_EQ(singleDigitsText(12.5f), "12.5");
  EXPECT_EQ(singleDigitsText(-50315.0f), "50315");
}

TEST(Decoders, ExpandY2KYearUsesThePivotReadAtEveryCall) {
  ReaderHarness h;
  // Without a saved setting the pivot is 30: years below it fall in the 2000s, the rest up to 99
  // in the 1900s. 150 comes back unchanged and a negative year gives 2000.
  const std::pair<int, int> defaults[] = {{29, 2029}, {30, 1930}, {99, 1999}, {0, 2000}, {150, 150}, {-5, 2000}};
  for (auto [in, out] : defaults) EXPECT_EQ(ExpandY2KYear(in), out) << in;
  SaveSetting("File", "y2k", "50");
  EXPECT_EQ(ExpandY2KYear(49), 2049);
  EXPECT_EQ(ExpandY2KYear(50), 1950);
  SaveSetting("File", "y2k", "abc");
  try {
    ExpandY2KYear(10);
    ADD_FAILURE();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), err::TypeMismatch);
  }
}

TEST(Decoders, NumericDateToDate) {
  ReaderHarness h;
  struct Case {
    const char* in;
    DateTime out;
    const char* rewritten;
  };
  // The text is changed in place: five digits get a leading zero and seven lose their first digit.
  // Parts out of range carry over, so 9903, with no day, is day 0 of March 1999, which is 28
  // February, and month 13 of 1999 is January 2000. After a leading A the order is day, month,
  // year, with / or - between them.
  const Case cases[] = {
      {"990315", dateSerial(1999, 3, 15), "990315"},
      {"050315", dateSerial(2005, 3, 15), "050315"},
      {"50315", dateSerial(2005, 3, 15), "050315"},
      {"1050315", dateSerial(2005, 3, 15), "050315"},
      {"1000315", dateSerial(2000, 3, 15), "000315"},
      {"19990315", kZeroDate, "19990315"},
      {"9903", dateSerial(1999, 2, 28), "9903"},
      {"991301", dateSerial(2000, 1, 1), "991301"},
      {"A15/03/99", dateSerial(1999, 3, 15), "A15/03/99"},
      {"a15-03-99", dateSerial(1999, 3, 15), "a15-03-99"},
      {"A5/12/02", dateSerial(2002, 12, 5), "A5/12/02"},
      {"A15.03.99", kZeroDate, "A15.03.99"},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    EXPECT_EQ(NumericDateToDate(text), c.out) << c.in;
    EXPECT_EQ(text, c.rewritten) << c.in;
  }
}

TEST(Decoders, TimeDataToVariant) {
  ReaderHarness h;
  // The digits count from the right as seconds, minutes and hours, and the seconds are dropped.
  // 1530 is therefore 0:15:30, which gives 0:15, not 15:30.
  EXPECT_EQ(CDate(TimeDataToVariant("93000")), timeSerial(9, 30, 0));
  EXPECT_EQ(CDate(TimeDataToVariant("153045")), timeSerial(15, 30, 0));
  EXPECT_EQ(CDate(TimeDataToVariant("1530")), timeSerial(0, 15, 0));
  EXPECT_EQ(CDate(TimeDataToVariant("16000")), timeSerial(2, 0, 0)) << "minute 60 carries";
  EXPECT_TRUE(h.reports().empty());
}

TEST(Decoders, DecodeTTPrice) {
  struct Case {
    int16_t p, code;
    int32_t out;
  };
  // Codes 0 to 5 move the decimal point. Codes -1 to -9 take the last one, two or three digits as
  // a fraction over 2 to the power of the code's size: 1206 with -6 is 12 6/64 = 12.09375, or
  // 120937.5 scaled, which rounds to the even 120938. Codes in the -10s divide the whole number by
  // a power of two, so 100 with -11 is 50; in the -20s and -30s the divisor is a decimal one, so
  // 10 with -24 is 10/40. Codes outside the known set, and results too large, give 0.
  const Case cases[] = {
      {1237, -3, 1238750},  {12511, -9, 129980}, {1, -19, 20},      {25, 1, 25000},
      {100, 0, 1000000},    {5, 6, 0},           {100, -11, 500000}, {100, -12, 250000},
      {1206, -6, 120938},   {-1237, -3, -1238750}, {10, -22, 5000},  {10, -24, 2500},
      {10, -25, 2000},      {200, -32, 10000},   {400, -34, 10000},  {500, -35, 10000},
      {12340, 5, 1234},     {12345, 4, 12345},   {123, 2, 12300},    {123, 3, 1230},
      {2, -1, 10000},       {12, -1, 20000},     {13, -2, 17500},    {1207, -4, 124375},
      {1231, -5, 129688},   {12127, -8, 124961}, {12064, -7, 125000},
      {10, 10, 1000000},    {32767, 10, 0},      {1, -10, 0},        {1, -33, 0},
      {1, 7, 0},            {1, -36, 0},         {1, -20, 0},        {1, -23, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeTTPrice(c.p, c.code), c.out) << c.p << " " << c.code;
}

TEST(Decoders, CheckedTTPriceRaisesWhereThePlainOneGivesZero) {
  EXPECT_EQ(decodeTTPriceChecked(1206, -6), 120938);
  EXPECT_EQ(errorOf([] { decodeTTPriceChecked(1, 7); }), err::InvalidCall);
  // An unknown code raises the error even when the price is 0.
  EXPECT_EQ(errorOf([] { decodeTTPriceChecked(0, -10); }), err::InvalidCall);
  EXPECT_EQ(errorOf([] { decodeTTPriceChecked(32767, 10); }), err::Overflow);
  EXPECT_EQ(errorOf([] { decodeTTPriceChecked(-21475, 10); }), err::Overflow);
  EXPECT_EQ(decodeTTPriceChecked(21474, 10), 2147400000);
}

TEST(Decoders, SingleDateDecoderMatchesTheTextRoute) {
  ReaderHarness h;
  SaveSetting("File", "y2k", "50");
  // The decoder gets the pivot once, in its constructor, while the text route reads the setting at
  // each call. Both must see the same saved value.
  const int32_t pivot = readY2KPivot();
  const float values[] = {990105.0f, 1000105.0f, 1990105.0f, 50105.0f, 10101.0f, 9999.0f, 123.0f,
                          991399.0f, 12345678.0f, 990105.5f, 0.0f, 4.5e9f, 1e-30f, 9999999.0f};
  for (DateDigits keep : {DateDigits::First6, DateDigits::Last6}) {
    for (float v : values) {
      std::string text = singleDigitsText(v);
      // First6 and Last6 differ for longer numbers: 1990105 becomes 199010 or 990105.
      if (text.size() > 6) text = keep == DateDigits::Last6 ? text.substr(text.size() - 6) : text.substr(0, 6);
      SingleDateDecoder decode(keep, pivot);
      EXPECT_EQ(decode(v), NumericDateToDate(text)) << v;
    }
  }
  // Every whole number of four digits or fewer (no day; the month from the
  // third and fourth digits).
  SingleDateDecoder shortNumbers(DateDigits::Last6, pivot);
  for (int v = 0; v < 10000; ++v) {
    std::string text = std::to_string(v);
    if (shortNumbers(static_cast<float>(v)) != NumericDateToDate(text)) {
      ADD_FAILURE() << v;
      break;
    }
  }
  SingleDateDecoder decode(DateDigits::Last6, 30);
  EXPECT_EQ(decode(990105.0f), dateSerial(1999, 1, 5));
  EXPECT_EQ(decode(990131.0f), dateSerial(1999, 1, 31)) << "the month's start kept from the bar before";
  EXPECT_EQ(decode(990132.0f), dateSerial(1999, 2, 1));
  EXPECT_EQ(decode(1000105.0f), dateSerial(2000, 1, 5));
  EXPECT_EQ(decode(991300.0f), dateSerial(1999, 12, 31));
}

TEST(Decoders, SingleDateDecoderReusesAMonthAsAFreshOneDecodesIt) {
  // A decoder that keeps the last month (from the single, or from the MBF
  // bytes) gives what a fresh decoder gives for every number: runs of days,
  // months whose numbers cross a power of two (131000-131099, 524200-524299),
  // days beyond the month, fractions, negative MBF words, seven digits and
  // random words.
  const auto mbfBytes = [](float v, bool negative) {
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    // Builds an MBF word from the bits of a single: the fraction stays, the exponent grows by 2
    // (127 for 1.0 becomes 0x81) and moves to the top byte, and the sign goes to bit 23. The bytes
    // are then stored lowest first.
    const uint32_t word = v == 0.0f ? 0u : (u & 0x7FFFFFu) | ((((u >> 23) & 0xFFu) + 2) << 24) | (negative ? 1u << 23 : 0u);
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i) b[static_cast<size_t>(i)] = static_cast<char>(word >> (8 * i));
    return b;
  };
  std::vector<std::string> words;
  for (float month : {950100.0f, 131000.0f, 524200.0f, 10100.0f, 991200.0f, 1000100.0f})
    for (int day = 0; day < 100; ++day) words.push_back(mbfBytes(month + static_cast<float>(day), false));
  for (float v : {950101.5f, 950102.0f, 950103.25f, 524287.5f, 524288.0f, 131071.0f, 131072.5f, 950104.0f})
    words.push_back(mbfBytes(v, false));
  for (float v : {950105.0f, 950106.0f, 524290.0f}) words.push_back(mbfBytes(v, true));
  uint32_t state = 99;
  for (int i = 0; i < 20000; ++i) {
    state = state * 1664525u + 1013904223u;
    std::string b(4, '\0');
    for (int j = 0; j < 4; ++j) b[static_cast<size_t>(j)] = static_cast<char>(state >> (8 * j));
    if (i % 2 == 0) b[3] = static_cast<char>(0x91 + (state >> 29));  // numbers of 5 to 7 digits
    words.push_back(b);
    if (i % 3 == 0) words.push_back(words[static_cast<size_t>(state % words.size())]);
  }
  for (DateDigits keep : {DateDigits::First6, DateDigits::Last6}) {
    // These two live through the whole list and may keep a month from one word to the next; the
    // decoder made for each word below has nothing to keep. A month reused wrongly shows up as a
    // difference.
    SingleDateDecoder bySingle(keep, 30), byBytes(keep, 30);
    for (const std::string& b : words) {
      const float v = mbfToSingle4(b.data());
      const DateTime expected = SingleDateDecoder(keep, 30)(v);
      ASSERT_EQ(bySingle(v), expected) << v;
      ASSERT_EQ(byBytes.fromMbf(b.data()), expected) << v;
    }
  }
}

TEST(Decoders, StripThousandsSeparators) {
  const std::pair<const char*, const char*> cases[] = {
      {"12,345", "12345"}, {",5", "5"}, {"1,234,567", "1234567"}, {"", ""}, {"12.5", "12.5"}, {",", ""}};
  for (auto [in, out] : cases) {
    std::string t = in;
    StripThousandsSeparators(t);
    EXPECT_EQ(t, out) << in;
  }
  std::string longTail = "1," + std::string(120, '9');
  StripThousandsSeparators(longTail);
  EXPECT_EQ(longTail, "1" + std::string(99, '9')) << "at most 99 characters after a comma stay";
}

TEST(Decoders, StartsAlphanumeric) {
  for (const char* yes : {"7", "q", "Q", "0", "z"}) EXPECT_TRUE(StartsAlphanumeric(yes)) << yes;
  // / and : are the characters just before 0 and just after 9. Letters outside ASCII do not count,
  // in either encoding.
  for (const char* no : {"/", "-", ":", "\xE9", "\xC3\xA9", " ", ""}) EXPECT_FALSE(StartsAlphanumeric(no)) << no;
}

TEST(Decoders, ASCIIDateRoutines) {
  ReaderHarness h;
  EXPECT_TRUE(ASCIIDateCheck("991231"));
  EXPECT_FALSE(ASCIIDateCheck("991331"));
  EXPECT_FALSE(ASCIIDateCheck("99123"));
  // A month and day of 00 pass the check, though month 13 does not.
  EXPECT_TRUE(ASCIIDateCheck("990000"));
  EXPECT_TRUE(ASCIIDateCheck("05-Jan-2024"));

  EXPECT_EQ(ASCIIDateExpandYear("990105"), dateSerial(1999, 1, 5));
  EXPECT_EQ(ASCIIDateExpandYear("290105"), dateSerial(2029, 1, 5));
  EXPECT_EQ(ASCIIDateExpandYear("300105"), dateSerial(1930, 1, 5));
  EXPECT_EQ(ASCIIDateExpandYear("05-Jan-2045"), dateSerial(1945, 1, 5)) << "the pivot replaces a recognised year";

  EXPECT_EQ(ASCIIDateRebuild("20010203"), dateSerial(2001, 2, 3));
  EXPECT_EQ(ASCIIDateRebuild("20011301"), dateSerial(2002, 1, 1));
  // Unlike ASCIIDateExpandYear, this keeps the full year, so 2045 is not moved to 1945.
  EXPECT_EQ(ASCIIDateRebuild("05-Jan-2045"), dateSerial(2045, 1, 5));
  EXPECT_EQ(ASCIIDateRebuild("00000101"), today()) << "year 0 is outside the date range";

  // Text that is no number makes the pivot unreadable. The checks that need the default pivot
  // therefore come before this line.
  SaveSetting("File", "y2k", "none");
  EXPECT_EQ(ASCIIDateExpandYear("990105"), today()) << "a failure inside gives today";

  // Day 0 is 30 December 1899 and day 36526 is 1 January 2000. The year is cut to two digits.
  EXPECT_EQ(CStr(ASCIIDateFormat(0)), "991230");
  EXPECT_EQ(CStr(ASCIIDateFormat(36526)), "000101");
  EXPECT_EQ(CStr(ASCIIDateFormat(-1)), "790604") << "-1 counts as 65535";
}

}  // namespace
}  // namespace hv
