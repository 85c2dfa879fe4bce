/*
 * Checks the load options from the text boxes through to the request that a load receives. Count
 * texts are normalised and stepped, the two dates are compared, and the options go to the settings
 * and back. Last, a grid row and the options together fill a request, whose elements may stay
 * empty. Filling overwrites just what the chosen option and format decide, so the outcome can
 * depend on what the request held before.
 */
#include <gtest/gtest.h>

#include "base/variant.h"
#include "opendialog/load_options.h"
#include "open_dialog_fixture.h"
#include "platform/settings_store.h"

namespace hv {
namespace {

using test::OpenDialogTest;

// The second argument of normaliseCount is both the lower limit and the replacement for text
// without a number: "5" with 10 gives 10, "abc" with 1 gives 1. The two ways down differ:
// spinDownPeriods leaves 1 alone but takes 1.5 to 0.5, while spinDownToFloor raises a 7 to its
// floor of 10.
TEST(LoadOptions, CountBoxesNormaliseAndSpin) {
  struct Case {
    const char* what;
    std::string got, want;
  };
  const Case cases[] = {
      {"5 left in LoadPeriods", normaliseCount("5", 10), "10"},
      {"letters in NumberofPeriods", normaliseCount("abc", 1), "1"},
      {"number with trailing text", normaliseCount("25 bars", 10), "25"},
      {"periods down at 1", spinDownPeriods("1"), "1"},
      {"periods down at 1.5", spinDownPeriods("1.5"), "0.5"},
      {"load down at 11", spinDownToFloor("11", 10), "10"},
      {"load down at 10", spinDownToFloor("10", 10), "10"},
      {"load down at 7", spinDownToFloor("7", 10), "10"},
      {"up at 7", spinUp("7"), "8"},
      {"up keeps a fraction", spinUp("12.5"), "13.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST_F(OpenDialogTest, DatesAreCheckedOnlyUnderLoadFrom) {
  LoadOptions o;
  o.startDate = dateSerial(2024, 3, 2);
  o.endDate = dateSerial(2024, 3, 1);
  o.option = loadoption::LastBars;
  EXPECT_TRUE(ValidateLoadDates(o));
  o.option = loadoption::DateRange;
  EXPECT_FALSE(ValidateLoadDates(o));
  // Messages add up over the test, so a single title also shows that the first check, with the
  // same reversed dates, stayed silent.
  ASSERT_EQ(titles(), std::vector<std::string>{"Load Error:"});
  o.endDate = o.startDate;
  EXPECT_TRUE(ValidateLoadDates(o));
}

TEST_F(OpenDialogTest, OptionsRoundTripThroughTheSettings) {
  const LoadOptions defaults = restoreLoadOptions();
  EXPECT_EQ(defaults.option, loadoption::LastBars);
  EXPECT_EQ(defaults.loadPeriods, "300");
  EXPECT_EQ(defaults.compression, 2);
  EXPECT_LT(defaults.startDate, defaults.endDate);

  LoadOptions o;
  o.option = loadoption::DateRange;
  o.loadPeriods = "55";
  o.displayPeriods = "20";
  o.displayChecked = false;
  o.startDate = dateSerial(2020, 1, 31);
  o.endDate = dateSerial(2021, 12, 1);
  o.numberOfPeriods = "2";
  o.compression = 4;
  SaveLoadOptions(o, "/", "/data/stocks");
  const LoadOptions back = restoreLoadOptions();
  EXPECT_EQ(back.startDate, o.startDate);
  EXPECT_EQ(back.endDate, o.endDate);
  EXPECT_EQ(back, o);
  EXPECT_EQ(GetSetting("File", "DirPath"), "/data/stocks");

  // No option selected writes no "LoadOption"; closing writes neither it
  // nor the period list.
  o.option = loadoption::None;
  o.compression = 6;
  SaveLoadOptions(o, "/", "/x");
  EXPECT_EQ(GetSetting("File", "LoadOption"), "2");
  saveOptionsOnClose(o, "/", "/y");
  EXPECT_EQ(GetSetting("File", "Compression"), "6");
  EXPECT_EQ(GetSetting("File", "DirPath"), "/y");
}

TEST(LoadRequestBuilder, ElementsFromTheRowAndTheOptions) {
  GridRow row;
  row[gridcol::Security] = " Acme ";
  row[gridcol::Type] = " 5 ";
  row[gridcol::Expiry] = "MAR24";
  row[gridcol::Symbol] = "ACM";
  row[gridcol::StartDate] = "02-Jan-2020";
  row[gridcol::EndDate] = "31-Dec-2020 ";
  row[gridcol::FilePath] = "/data/";
  row[gridcol::Format] = "KR";
  row[gridcol::FileName] = "ACM.PRO";
  row[gridcol::RL] = "-2";
  row[gridcol::E] = " 3 ";

  LoadOptions o;
  o.option = loadoption::LastBars;
  o.loadPeriods = "300";
  o.displayChecked = true;
  o.displayPeriods = "25";
  o.numberOfPeriods = "2";
  o.compression = 3;
  LoadRequest r = makeLoadRequest();
  fillLoadRequest(r, row, o);
  EXPECT_EQ(CStr(r[lr::DataSource]), "KR");
  EXPECT_EQ(CStr(r[lr::SecurityName]), "Acme");
  EXPECT_EQ(CStr(r[lr::Folder]), "/data/");
  EXPECT_EQ(CStr(r[lr::FileName]), "ACM.PRO");
  EXPECT_EQ(CStr(r[lr::Expiry]), "MAR24");
  EXPECT_EQ(CDbl(r[lr::ListText1]), -2);
  EXPECT_EQ(CStr(r[lr::ListText2]), "3");
  EXPECT_EQ(CDbl(r[lr::BarsToLoad]), 300);
  EXPECT_TRUE(r[lr::FirstDate].isEmpty());  // even with a start date in the row
  EXPECT_EQ(CStr(r[lr::LastDate]), "31-Dec-2020");
  EXPECT_EQ(CStr(r[lr::Period]), "w");
  EXPECT_EQ(CDbl(r[lr::PeriodsPerBar]), 2);
  EXPECT_EQ(CDbl(r[lr::BarsShownFirst]), 25);
  EXPECT_TRUE(r[lr::PriceDivisor].isEmpty());

  struct Case {
    const char* what;
    int option;
    const char* format;
    double bars;
    bool firstEmpty;
    DateTime last;
  };
  // The cases differ in where the last date comes from: the row's 31-Dec-2020, today for the aiq
  // format, or the options' 1-Jun-2020. None of them limits the number of bars, so that element is
  // 0, and DateRange alone sets a first date.
  const Case cases[] = {
      {"all data", loadoption::AllData, "KR", 0, true, dateSerial(2020, 12, 31)},
      {"all data, AIQ: today", loadoption::AllData, "aiq", 0, true, today()},
      {"load from", loadoption::DateRange, "KR", 0, false, dateSerial(2020, 6, 1)},
  };
  for (const Case& c : cases) {
    row[gridcol::Format] = c.format;
    o.option = c.option;
    o.startDate = dateSerial(2020, 5, 1);
    o.endDate = dateSerial(2020, 6, 1);
    // Each case needs a new request, because a fill can leave elements as they were and a reused
    // one would carry values over.
    LoadRequest q = makeLoadRequest();
    fillLoadRequest(q, row, o);
    EXPECT_EQ(CDbl(q[lr::BarsToLoad]), c.bars) << c.what;
    EXPECT_EQ(q[lr::FirstDate].isEmpty(), c.firstEmpty) << c.what;
    EXPECT_EQ(CDate(q[lr::LastDate]), c.last) << c.what;
  }
  EXPECT_EQ(CDate(r[lr::LastDate]), dateSerial(2020, 12, 31));

  // A TSL row takes the Type text only while the period list has no
  // selection; no option leaves 7 to 9 as an earlier row left them.
  row[gridcol::Format] = "tsl";
  o.compression = -1;
  o.option = loadoption::None;
  o.displayChecked = false;
  // This request still holds the LastBars fill from above, which is where the 300 bars come from.
  // The number of bars shown first is written again: with the box unchecked it goes from 25 to 0.
  fillLoadRequest(r, row, o);
  EXPECT_EQ(CStr(r[lr::Period]), "5");
  EXPECT_EQ(CDbl(r[lr::BarsToLoad]), 300);
  EXPECT_EQ(CDbl(r[lr::BarsShownFirst]), 0);
  o.compression = 2;
  fillLoadRequest(r, row, o);
  EXPECT_EQ(CStr(r[lr::Period]), "d");
}

}  // namespace
}  // namespace hv
