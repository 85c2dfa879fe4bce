/*
 * Exercises the settings store through the free functions and through settings(). The fixture
 * swaps in a fresh in-memory store for each of its tests, so nothing saved in one test is visible
 * in the next. The key-escaping test touches no store and therefore runs without the fixture.
 */
#include <gtest/gtest.h>

#include "platform/settings_store.h"

namespace hv {
namespace {

class SettingsTest : public ::testing::Test {
 protected:
  // Installing a store hands back the previous one; old_ owns it until TearDown puts it back.
  void SetUp() override { old_ = installSettingsStore(std::make_unique<MemorySettingsStore>()); }
  void TearDown() override { installSettingsStore(std::move(old_)); }
  std::unique_ptr<SettingsStore> old_;
};

TEST_F(SettingsTest, KeysAndSectionsIgnoreCase) {
  SaveSetting("MainProperties", "Windowstate", "1");
  SaveSetting("mainproperties", "WindowState", "2");
  EXPECT_EQ(GetSetting("MAINPROPERTIES", "WINDOWSTATE", "x"), "2");
  // One key shows that the second save replaced the first instead of adding a differently cased
  // twin.
  EXPECT_EQ(settings().allKeys("MainProperties").size(), 1u);
  DeleteSetting("MainProperties", "windowSTATE");
  EXPECT_EQ(GetSetting("MainProperties", "WindowState", "def"), "def");
}

TEST_F(SettingsTest, MissingValuesReadAsTheDefault) {
  EXPECT_EQ(GetSetting("File", "y2k", "30"), "30");
  EXPECT_EQ(GetSetting("File", "y2k"), "");
  SaveSetting("File", "y2k", "");
  EXPECT_EQ(GetSetting("File", "y2k", "30"), "");  // an empty value is a value
}

TEST_F(SettingsTest, NumbersThatDoNotParseFallBackToTheDefault) {
  struct Case {
    const char* stored;
    // The default passed below is 7, so 7 here means the text was rejected: 1e999 overflows a
    // double and 12abc has trailing letters. Surrounding blanks are accepted, and &H10 reads as
    // hexadecimal 16.
    double read;
  } cases[] = {{"12.5", 12.5}, {" -3 ", -3}, {"abc", 7}, {"", 7}, {"1e999", 7}, {"12abc", 7}, {"&H10", 16}};
  for (const Case& c : cases) {
    SaveSetting("Ticksize", "X", c.stored);
    EXPECT_DOUBLE_EQ(GetSettingNumber("Ticksize", "X", 7), c.read) << c.stored;
  }
  EXPECT_DOUBLE_EQ(GetSettingNumber("Ticksize", "missing", 7), 7);
}

TEST_F(SettingsTest, DeleteSectionKeepsTheOthers) {
  SaveSetting("Printer", "Orientation", "Portrait");
  SaveSetting("LoadMultiplier", "IBM", "10");
  settings().deleteSection("printer");
  EXPECT_TRUE(settings().allKeys("Printer").empty());
  EXPECT_EQ(GetSetting("LoadMultiplier", "IBM"), "10");
  settings().deleteSection("NoSuchSection");  // nothing happens
}

// The percent sign is itself escaped: a name that is literally %2F becomes %252F, otherwise it
// would come back as a slash.
TEST(SettingsKeys, EscapingRoundTrips) {
  struct Case {
    const char* name;
    const char* key;
  } cases[] = {
      {"IBM", "IBM"},
      {"S&P 500/Mar", "S&P 500%2FMar"},
      {"A\\B", "A%5CB"},
      {"100%", "100%25"},
      {"%2F", "%252F"},
      {"../../x", "..%2F..%2Fx"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(escapeSettingsKey(c.name), c.key);
    EXPECT_EQ(unescapeSettingsKey(c.key), c.name);
  }
  EXPECT_EQ(unescapeSettingsKey("a%2fb"), "a/b");
  // A percent sign without two hex digits after it stays as it is.
  EXPECT_EQ(unescapeSettingsKey("50%"), "50%");
  EXPECT_EQ(unescapeSettingsKey("%2"), "%2");
}

TEST_F(SettingsTest, AnEscapedNameStaysOneKeyOfItsSection) {
  const std::string key = escapeSettingsKey("EUR/USD");
  SaveSetting("Ticksize", key, "5");
  auto keys = settings().allKeys("Ticksize");
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(unescapeSettingsKey(keys[0].first), "EUR/USD");
  EXPECT_EQ(GetSetting("Ticksize", escapeSettingsKey("eur/usd")), "5");
}

}  // namespace
}  // namespace hv
