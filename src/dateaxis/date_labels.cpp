/*
 * Makes the alternative texts for a date's label, ordered from the longest form to the shortest.
 * Days have one form, hours two and the other units three, with count telling how many entries of
 * text are filled.
 */
#include "dateaxis/date_labels.h"

namespace hv {

namespace {

LabelTexts texts(std::string a, std::string b, std::string c) {
  return LabelTexts{{std::move(a), std::move(b), std::move(c)}, 3};
}

// Keeps the leading zero that std::to_string would drop: 5 gives "05".
std::string twoDigits(int v) {
  return {static_cast<char>('0' + (v / 10) % 10), static_cast<char>('0' + v % 10)};
}

}  // namespace

LabelTexts dayLabel(DateTime date) {
  LabelTexts l;
  l.text[0] = std::to_string(dateParts(date).day);
  l.count = 1;
  return l;
}

LabelTexts monthLabel(DateTime date) {
  const DateParts p = dateParts(date);
  // January is told by its number, whatever its name.
  if (p.month == 1) {
    const std::string yy = twoDigits(p.year % 100);
    // January 2005 gives "2005", "05" and "5".
    return texts(std::to_string(p.year), yy, yy.substr(1));
  }
  const std::string abbrev = monthAbbrev(p.month);
  return texts(monthName(p.month), abbrev, abbrev.substr(0, 1));
}

LabelTexts yearLabel(DateTime date) {
  const int year = dateParts(date).year;
  return texts(std::to_string(year), std::to_string(year % 100), std::to_string(year % 10));
}

LabelTexts centuryLabel(DateTime date) {
  const std::string yyyy = std::to_string(dateParts(date).year);
  // The first two digits of the year serve as both shorter forms: 1900 gives "1900", "19" and
  // "19".
  const std::string head = yyyy.substr(0, 2);
  return texts(yyyy, head, head);
}

LabelTexts hourLabel(DateTime date) {
  const int h = dateParts(date).hour;
  LabelTexts l;
  l.count = 2;
  if (h <= 12) {
    l.text[0] = std::to_string(h) + "am";
    l.text[1] = std::to_string(h);
  } else {
    l.text[0] = " " + std::to_string(h - 12) + "pm";
    l.text[1] = std::to_string(h - 12);
  }
  return l;
}

}  // namespace hv
