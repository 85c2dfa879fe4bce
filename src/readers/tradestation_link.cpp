/*
 * Cuts comma-separated text into fixed-size records and turns a record's date item into a date.
 */
#include "readers/tradestation_link.h"

#include "base/checked.h"
#include "base/text.h"
#include "readers/decoders.h"

namespace hv::tsl {

bool RecordItems::next(Record& record) {
  for (int i = 0; i < kFields; ++i) {
    if (items_.atEnd()) {
      // At the end of the text i is 0, so nothing from the previous record stays in a reused
      // array.
      for (int j = i; j < kFields; ++j) record[static_cast<size_t>(j)].clear();
      return false;
    }
    record[static_cast<size_t>(i)] = items_.next();
  }
  return true;
}

DateTime itemDate(std::string_view item, int32_t pivot) {
  const auto number = [](std::string_view s) { return roundToLong(val(s)); };
  // Item 05/03/2024 gives year digits 24, month 3 and day 5.
  const int year = ExpandY2KYear(number(rightChars(item, 2)), pivot);
  return dateSerial(year, number(midChars(item, 4, 2)), number(midChars(item, 1, 2)));
}

}  // namespace hv::tsl
