// AIQ day numbers and the 128-byte security record that both the AIQ folder
// listing ("TicList.Dat") and the AIQ bar files (".DTA" header) use.
//
// A day number is a signed 16-bit count of days. The sign value passed with
// it picks the epoch: zero or positive, day 1 is 1 January 1980 (date serial
// = day + 29220); negative (early-start files), day 1 is 25 May 1979 (date
// serial = day + 28999). Bar files pass their own FirstDay as the sign value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/dates.h"

namespace hv {

// The date serial (days since 30 December 1899) of an AIQ day number.
DateTime AIQDaySerial(int16_t day, int16_t sign);
// That date as "dd-mmm-yyyy"; on failure reports "frmLoadWindow: AIQ_Date"
// and returns "".
std::string AIQ_Date(int16_t day, int16_t sign);
// 2 when the day falls on a Saturday or a Sunday, 0 on Monday to Friday.
int AIQWeekdayClass(int16_t day, int16_t sign);

// The security record, 128 bytes, little-endian. Text fields are kept as
// their raw bytes (NUL padded); aiqFieldText cuts one at its first NUL.
struct AIQSecurityRecord {
  static constexpr int64_t kSize = 128;

  std::string symbolText;  // bytes 0-7
  std::string nameText;    // bytes 8-42
  char layoutLetter = 0;   // byte 43: 'F' (any case) selects the blocked layout for 'D'/'F'
  char priceLetter = 0;    // byte 44: 'D', 'F', 'I' or '4' (any case)
  std::string signText;    // bytes 56-63: a decimal number as text
  std::string fileMark;    // bytes 67-71: "ZAIQZ" in a bar file
  int16_t firstDay = 0;    // bytes 72-73: day number of the first bar slot
  int16_t lastDay = 0;     // bytes 74-75: day number of the last bar

  // REQUIRES: bytes.size() >= kSize.
  static AIQSecurityRecord parse(std::string_view bytes);
  // True when the file mark is "ZAIQZ", compared without regard to case.
  bool isBarFile() const;
};

// A NUL-padded text field up to its first NUL (all of it when it holds none).
std::string aiqFieldText(std::string_view field);

}  // namespace hv
