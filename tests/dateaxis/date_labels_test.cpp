/*
 * Checks the candidate texts that each label function offers for a date, from one table of dates
 * and expected texts. Each row names the function to call, and the loop compares its whole answer
 * with the row's list, so a missing, extra or reordered text fails.
 */
#include "dateaxis/date_labels.h"

#include <gtest/gtest.h>

#include "date_fixtures.h"

namespace hv {
namespace {

using test::at;

std::vector<std::string> candidates(const LabelTexts& l) {
  // Only the first count entries are texts on offer; copying just these keeps unused slots out of
  // the comparison and makes the number of texts part of it.
  return std::vector<std::string>(l.text.begin(), l.text.begin() + l.count);
}
using V = std::vector<std::string>;

TEST(DateLabels, TextsOfEveryLabel) {
  const struct {
    const char* name;
    // A plain function pointer lets one loop serve day, month, year, century and hour labels.
    LabelTexts (*label)(DateTime);
    DateTime date;
    // In order from longest to shortest; neighbours may be equal, as in "2005", "5", "5".
    V texts;
  } cases[] = {
      {"day without a leading zero", dayLabel, at(2005, 3, 7), {"7"}},
      {"day", dayLabel, at(2005, 3, 31, 23, 59), {"31"}},
      {"month", monthLabel, at(2005, 4, 1), {"April", "Apr", "A"}},
      {"month in January: the year, its medium text with a leading zero", monthLabel, at(2005, 1, 3),
       {"2005", "05", "5"}},
      {"January 2000", monthLabel, at(2000, 1, 3), {"2000", "00", "0"}},
      {"year", yearLabel, at(2005, 1, 3), {"2005", "5", "5"}},
      {"year 1999", yearLabel, at(1999, 1, 4), {"1999", "99", "9"}},
      {"year 2000", yearLabel, at(2000, 1, 3), {"2000", "0", "0"}},
      {"year 2010", yearLabel, at(2010, 1, 4), {"2010", "10", "0"}},
      {"century", centuryLabel, at(2000, 1, 3), {"2000", "20", "20"}},
      {"century 1900", centuryLabel, at(1900, 1, 2), {"1900", "19", "19"}},
      {"midnight", hourLabel, at(2005, 3, 1, 0), {"0am", "0"}},
      {"morning", hourLabel, at(2005, 3, 1, 9, 0), {"9am", "9"}},
      {"noon carries am", hourLabel, at(2005, 3, 1, 12), {"12am", "12"}},
      {"afternoon with a leading blank", hourLabel, at(2005, 3, 1, 13), {" 1pm", "1"}},
      {"evening", hourLabel, at(2005, 3, 1, 23, 30), {" 11pm", "11"}},
  };
  for (const auto& c : cases) EXPECT_EQ(candidates(c.label(c.date)), c.texts) << c.name;
}

}  // namespace
}  // namespace hv
