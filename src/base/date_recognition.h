// The date recognition the program applies to user text ("is this a date?"
// and "which date is it?"): one deterministic recogniser, independent of the
// machine's locale.
//
// Accepted: English month names or abbreviations with the day before or
// after them ("5 Jan 2024", "05-Jan-2024", "Jan 5, 2024", "January 5 2024"),
// numeric dates with "/", "-" or "." separators read month-day-year unless
// the first number can only be a day or is a four-digit year (year-month-day),
// and an optional time "hh:mm[:ss]" after a blank. Pure digit strings are not
// dates. Two-digit years: 00-29 are 2000-2029, 30-99 are 1930-1999.
#pragma once

#include <optional>
#include <string_view>

#include "base/dates.h"

namespace hv {

std::optional<DateTime> recogniseDate(std::string_view text);

}  // namespace hv
