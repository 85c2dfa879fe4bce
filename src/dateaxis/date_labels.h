// The texts of the date strip's labels, made from the date of a boundary's
// bar (the first bar of the new period). A label has one to three
// candidates, longest first; the strip prints the first that fits.
// Month names are English.
#pragma once

#include <array>
#include <string>

#include "base/dates.h"

namespace hv {

struct LabelTexts {
  std::array<std::string, 3> text;
  int count = 0;
};

// The day of the month without a leading zero: "7", "31".
LabelTexts dayLabel(DateTime date);
// "April", "Apr", "A"; in January the year instead: "2005", "05", "5".
LabelTexts monthLabel(DateTime date);
// "2005", "5", "5"; "1999", "99", "9"; "2000", "0", "0" (no leading zero).
LabelTexts yearLabel(DateTime date);
// "2000", "20", "20".
LabelTexts centuryLabel(DateTime date);
// Hours 0 to 12 carry "am" (noon is "12am", midnight "0am"), 13 to 23 are
// written as 1 to 11 with a leading blank and "pm": " 2pm"; short texts
// without the suffix: "12", "2".
LabelTexts hourLabel(DateTime date);

}  // namespace hv
