/*
 * Checks how a day number and a sign value become a date, its text and a weekday class, and then
 * how a 128-byte security record is cut into fields. The two tests share no state.
 */
#include <gtest/gtest.h>

#include "fixture_writer.h"
#include "readers/aiq_days.h"

namespace hv {
namespace {

TEST(AiqDays, DayNumbersCountFromTheEpochTheSignValuePicks) {
  struct Case {
    int16_t day, sign;
    DateTime date;
    const char* text;
    int weekdayClass;
  };
  // A negative sign moves day 1 from 1 January 1980 back to 25 May 1979; zero and positive signs
  // share the later epoch. The last two rows take the 16-bit limits as plain serials, and their
  // null text and class -1 switch those checks off.
  const Case cases[] = {
      {1, 0, dateSerial(1980, 1, 1), "01-Jan-1980", 0},      // a Tuesday
      {1, 5, dateSerial(1980, 1, 1), "01-Jan-1980", 0},
      {1, -1, dateSerial(1979, 5, 25), "25-May-1979", 0},    // a Friday
      {5, 0, dateSerial(1980, 1, 5), "05-Jan-1980", 2},      // Saturday
      {6, 0, dateSerial(1980, 1, 6), "06-Jan-1980", 2},      // Sunday
      {7, 0, dateSerial(1980, 1, 7), "07-Jan-1980", 0},      // Monday
      {-32768, 0, 29220.0 - 32768, nullptr, -1},
      {32767, -7, 28999.0 + 32767, nullptr, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AIQDaySerial(c.day, c.sign), c.date) << c.day << "/" << c.sign;
    if (c.text) {
      EXPECT_EQ(AIQ_Date(c.day, c.sign), c.text);
    }
    if (c.weekdayClass >= 0) {
      EXPECT_EQ(AIQWeekdayClass(c.day, c.sign), c.weekdayClass) << c.day;
    }
  }
}

TEST(AiqDays, SecurityRecordFieldsSitAtTheirOffsets) {
  test::ByteWriter w;
  w.raw("IBM").zeros(5).raw("Intl Business Machines").zeros(13).raw("fD").zeros(11);
  // The sign text starts at offset 56, the mark at 67, and the two days at 72 and 74.
  w.raw("-1").zeros(6).zeros(3).raw("zaiqz").i16(-3).i16(4000).zeros(52);
  ASSERT_EQ(w.size(), 128u);
  const AIQSecurityRecord r = AIQSecurityRecord::parse(w.bytes());
  EXPECT_EQ(aiqFieldText(r.symbolText), "IBM");
  EXPECT_EQ(aiqFieldText(r.nameText), "Intl Business Machines");
  EXPECT_EQ(r.layoutLetter, 'f');
  EXPECT_EQ(r.priceLetter, 'D');
  EXPECT_EQ(aiqFieldText(r.signText), "-1");
  EXPECT_TRUE(r.isBarFile());
  EXPECT_EQ(r.firstDay, -3);
  EXPECT_EQ(r.lastDay, 4000);
  // A full field has no closing zero, so the text ends at the field's width.
  EXPECT_EQ(aiqFieldText("ABCDEFGH"), "ABCDEFGH");
}

}  // namespace
}  // namespace hv
