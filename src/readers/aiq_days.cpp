/*
 * Turns AIQ day counts into dates and weekday classes and cuts the security record into its
 * fields. Text and weekday both go through AIQDaySerial, so a given sign picks the same epoch for
 * each.
 */
#include "readers/aiq_days.h"

#include "base/text.h"
#include "platform/error_reporting.h"
#include "readers/record_reader.h"

namespace hv {

namespace {
constexpr DateTime kEpoch = 29220.0;            // day 0: 31 December 1979
constexpr DateTime kEarlyStartEpoch = 28999.0;  // day 0: 24 May 1979
}  // namespace

// Day 1 gives 29221 with sign 0 and 29000 with sign -1.
DateTime AIQDaySerial(int16_t day, int16_t sign) { return (sign < 0 ? kEarlyStartEpoch : kEpoch) + day; }

std::string AIQ_Date(int16_t day, int16_t sign) {
  std::string text;
  guarded("frmLoadWindow: AIQ_Date", [&] { text = formatDate(AIQDaySerial(day, sign)); });
  return text;
}

int AIQWeekdayClass(int16_t day, int16_t sign) {
  const int wd = weekday(AIQDaySerial(day, sign));  // 1 Sunday .. 7 Saturday
  return (wd == 1 || wd == 7) ? 2 : 0;
}

// Reads up to byte 75 without testing the length, so the caller must check the size first.
AIQSecurityRecord AIQSecurityRecord::parse(std::string_view b) {
  AIQSecurityRecord r;
  r.symbolText = std::string(b.substr(0, 8));
  r.nameText = std::string(b.substr(8, 35));
  r.layoutLetter = b[43];
  r.priceLetter = b[44];
  r.signText = std::string(b.substr(56, 8));
  r.fileMark = std::string(b.substr(67, 5));
  r.firstDay = le16(b.data() + 72);
  r.lastDay = le16(b.data() + 74);
  return r;
}

bool AIQSecurityRecord::isBarFile() const { return iequals(fileMark, "ZAIQZ"); }

// Without a NUL, find gives npos and substr keeps the whole field.
std::string aiqFieldText(std::string_view field) { return std::string(field.substr(0, field.find('\0'))); }

}  // namespace hv
