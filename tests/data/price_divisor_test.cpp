/*
 * Checks how prices held as integers times 10,000 are reduced to the smallest form that loses no
 * digit, with the matching divisor stored in the request. ApplyPriceDivisor looks at the decimal
 * places the values use, treats some data sources by rules of their own, applies the load
 * multiplier from the settings and finally limits the size of the largest high. SelectData runs
 * this step during a load, so unreadable settings have to fall back to harmless defaults instead
 * of failing it.
 */
#include "data/price_divisor.h"

#include <gtest/gtest.h>

#include "base/runtime_error.h"
#include "data/select_data.h"
#include "data_fixture.h"

namespace hv {
namespace {

using testing::at;
using testing::requestFor;
using testing::seriesOf;

class PriceDivisorTest : public testing::LoadFlowTest {};

// The four prices of a bar are equal, so the rule about the largest high can be checked through
// the closes. Bars are one day apart.
PriceSeries closes(const std::vector<int32_t>& values) {
  std::vector<testing::Bar> bars;
  for (size_t i = 0; i < values.size(); ++i)
    bars.push_back({at(2024, 1, 2) + static_cast<double>(i), values[i], values[i], values[i], values[i], 1});
  return seriesOf(bars);
}

// A place counts as used when its character is not "0": 127500 ends in "7500", which sets
// thousands and hundreds, 8 + 4 = 12. Text shorter than four characters gives 1, units used, and
// that keeps the full divisor of 10,000.
TEST(UsedDecimalPlaces, ReadsTheLastFourCharactersOfTheValuesText) {
  struct Case {
    int32_t value;
    unsigned used;  // bit 0 units .. bit 3 thousands
  } cases[] = {
      {0, 1},      {500, 1},    {999, 1},      {-99, 1},  // fewer than four characters
      {1000, 8},   {125000, 8}, {127500, 12},  {130000, 0}, {12345, 15},
      {-100, 12},  // "-100": the sign holds the thousands place
      {-1000, 8},  {-12340, 14}, {2147483647, 15},
  };
  for (const Case& c : cases) EXPECT_EQ(usedDecimalPlaces(c.value), c.used) << c.value;
}

TEST_F(PriceDivisorTest, DivisorByDataSource) {
  struct Case {
    const char* name;
    const char* code;
    Variant item13;
    std::vector<int32_t> values;
    int32_t divisor;
    std::vector<int32_t> scaled;
  } cases[] = {
      {"hundreds used", "KR", {}, {125000, 127500, 130000}, 100, {1250, 1275, 1300}},
      {"whole prices", "ascii", {}, {120000, 130000}, 1, {12, 13}},
      {"a short value keeps 10,000", "KR", {}, {500, 120000}, 10000, {500, 120000}},
      {"thousands used", "TS", {}, {121000, 130000}, 10, {121, 130}},
      {"large values divide exactly", "KR", {}, {350001250, 350001260}, 1000, {35000125, 35000126}},
      {"by 100 near the top", "KR", {}, {999999900, 999999800}, 100, {9999999, 9999998}},
      {"CSI unit 2", "CSI", Variant("2"), {123450000}, 100, {12345}},
      {"CSI unit -2", "csi", Variant(int32_t{-2}), {123456}, 10000, {123456}},
      {"CSI unknown unit", "CSI", Variant(int32_t{9}), {50000}, 10000000, {5}},
      {"Metastock", "MS", {}, {120000}, 10000, {120000}},
  };
  // The lowest place used by any value decides: 127500 needs the hundreds, so the values are
  // divided by 100 and the divisor becomes 10000 / 100 = 100. Metastock keeps 10,000 even for
  // whole prices. For CSI the unit in ListText1, given as text or number, sets the divisor
  // instead: unit 2 turns 123450000 into 12345 with divisor 100.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadRequest r = requestFor(c.code);
    r[lr::ListText1] = c.item13;
    PriceSeries s = closes(c.values);
    ApplyPriceDivisor(r, s);
    EXPECT_EQ(r[lr::PriceDivisor], Variant(c.divisor));
    // Slot 0 is skipped because it holds no bar.
    EXPECT_EQ(std::vector<int32_t>(s.close.begin() + 1, s.close.end()), c.scaled);
  }
}

TEST_F(PriceDivisorTest, ItsKeepsTheFilesDivisorAndRefusesOneThatIsNone) {
  LoadRequest r = requestFor("ITS");
  r[lr::PriceDivisor] = Variant(int16_t{100});
  PriceSeries s = closes({12345});
  ApplyPriceDivisor(r, s);
  EXPECT_EQ(r[lr::PriceDivisor], Variant(int16_t{100}));  // not rewritten
  EXPECT_EQ(s.close[1], 12345);

  // Zero, negative, non-numeric and empty divisors throw, since later steps divide by this value.
  for (const Variant& bad : {Variant(int32_t{0}), Variant(-10.0), Variant("abc"), Variant()}) {
    r[lr::PriceDivisor] = bad;
    PriceSeries t = closes({12345});
    EXPECT_THROW(ApplyPriceDivisor(r, t), RuntimeError);
  }
}

TEST_F(PriceDivisorTest, LoadMultiplierScalesHalfToEvenAndGuardsTheLargestHigh) {
  struct Case {
    const char* name;
    const char* multiplier;
    std::vector<int32_t> values;
    int32_t divisor;
    std::vector<int32_t> scaled;
  } cases[] = {
      {"halves go to even", "0.5", {12345, 12347}, 10000, {6172, 6174}},
      {"halves of a division go to even", "0.5", {1050, 1150}, 1000, {52, 58}},
      {"a whole multiplier stays exact on large values", "3", {300000010}, 1000, {90000003}},
      {"zero counts as 1", "0", {12345}, 10000, {12345}},
      {"negative counts as 1", "-3", {12345}, 10000, {12345}},
      {"largest high above 99,999,999 drops a digit", "2", {60000001}, 1000, {12000000}},
      {"until the divisor falls below 10", "1000000", {1000001}, 1, {100000100}},
  };
  // 12345 x 0.5 = 6172.5 rounds to the even 6172, and 12347 x 0.5 = 6173.5 to 6174. The result
  // 90000003 is not representable in a float, so the product needs a wider type. 60000001 x 2
  // exceeds 99,999,999, so value and divisor both lose a digit. That repeats only while the
  // divisor is at least 10: the last case stops at divisor 1 with 100000100, still above the
  // limit.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveSetting(kLoadMultiplierSection, "IBM-IBM", c.multiplier);
    LoadRequest r = requestFor("KR");
    PriceSeries s = closes(c.values);
    ApplyPriceDivisor(r, s);
    EXPECT_EQ(r[lr::PriceDivisor], Variant(c.divisor));
    EXPECT_EQ(std::vector<int32_t>(s.close.begin() + 1, s.close.end()), c.scaled);
  }
}

TEST_F(PriceDivisorTest, SettingsKeysAreEscapedAndBadValuesNeverReachADivision) {
  // The two parts are escaped separately and then joined by a hyphen, so a slash or backslash in a
  // symbol cannot split the key.
  SaveSetting(kLoadMultiplierSection, "A%2FB-X%5CY", "2");
  EXPECT_EQ(LoadMultiplierSetting("A/B", "X\\Y"), 2.0f);
  EXPECT_EQ(LoadMultiplierSetting("A", "B"), 1.0f);
  for (const char* bad : {"lots", "", "-2", "0", "1e99"}) {
    SaveSetting(kLoadMultiplierSection, "A-B", bad);
    EXPECT_EQ(LoadMultiplierSetting("A", "B"), 1.0f) << bad;
  }

  EXPECT_EQ(NonDecimalSetting("IBM"), "0");
  SaveNonDecimalSetting("S&P/500", 32);
  EXPECT_EQ(GetSetting(kNonDecimalSection, "S&P%2F500"), "32");
  EXPECT_EQ(NonDecimalSetting("S&P/500"), "32");
  // Only a positive whole number is accepted as a denominator; the rest reads as "0", the same as
  // an unset key.
  for (const char* bad : {"0", "-8", "abc", "2.5", "1e99", ""}) {
    SaveSetting(kNonDecimalSection, "IBM", bad);
    EXPECT_EQ(NonDecimalSetting("IBM"), "0") << bad;
  }
}

TEST_F(PriceDivisorTest, SelectDataSetsTheDenominatorAndLoadsDespiteAnUnreadableMultiplier) {
  SaveNonDecimalSetting("IBM", 8);
  LoadRequest r = requestFor("KR");
  PriceSeries s = closes({125000, 127500, 130000});
  SelectData(r, s);
  EXPECT_EQ(r[lr::NonDecimal], Variant("8"));
  EXPECT_EQ(r[lr::PriceDivisor], Variant(int32_t{100}));

  // A multiplier that is no number counts as 1: the security still loads.
  SaveSetting(kLoadMultiplierSection, "IBM-IBM", "lots");
  PriceSeries t = closes({125000, 127500, 130000});
  SelectData(r, t);
  EXPECT_EQ(t.closeUBound(), 3);
  // The request still carries the divisor of the first run, but it is worked out again from the
  // values, so both runs agree.
  EXPECT_EQ(t.close[1], s.close[1]);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace hv
