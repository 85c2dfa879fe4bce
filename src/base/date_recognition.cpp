/*
 * Turns date text into calendar parts or a date serial and reports refused text as an empty
 * result. recogniseDateParts trims the text, splits off a time at the first colon and cuts the
 * rest into exactly three tokens; which token is a month name, and how many digits the first has,
 * then decides their order. validDate is the last gate, so the branches before it may pass on an
 * impossible day, month or year. recogniseDate and recogniseTime build on the same helpers, and no
 * state is kept between calls.
 */
#include "base/date_recognition.h"

#include <cstring>

namespace hv {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

const char* const kMonths[] = {"january", "february", "march",     "april",   "may",      "june",
                               "july",    "august",   "september", "october", "november", "december"};

// Month 1..12 of an English month name or an abbreviation of at least three
// letters ("Jan", "janu", "SEPT"); 0 for any other word.
int monthFromName(std::string_view w) {
  // From three letters on a prefix fits one month only ("mar" and "may", "jun" and "jul" part at
  // the third), so the first match below is the answer.
  if (w.size() < 3) return 0;
  for (int m = 0; m < 12; ++m) {
    const char* full = kMonths[m];
    // A word longer than the name cannot be its prefix, and skipping it keeps full[i] inside the
    // name: "mayo" is no month.
    if (w.size() > std::strlen(full)) continue;
    bool same = true;
    for (size_t i = 0; i < w.size() && same; ++i) same = lower(w[i]) == full[i];
    if (same) return m + 1;
  }
  return 0;
}

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The table is indexed by m - 1, so m must be 1 to 12 already; validDate tests that first.
  return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

struct Token {
  int value = 0;   // the number, or the month 1..12 of a month name
  int digits = 0;  // digits of a number; 0 for a month name
  bool isName() const { return digits == 0; }
};

// A year as written: four digits stand as they are, one or two digits take
// the fixed century window; three digits are no year.
int yearOf(const Token& t) {
  // The -1 is not checked by the callers: it falls below validDate's lower limit of 100. Width
  // decides, not value, so "0005" stays year 5 and is refused, while "05" becomes 2005.
  if (t.isName() || t.digits == 3) return -1;
  if (t.digits <= 2) return t.value < 30 ? 2000 + t.value : 1900 + t.value;
  return t.value;
}

// "hh:mm[:ss]" with an optional AM/PM (blank before it optional).
std::optional<double> parseTime(std::string_view t) {
  bool am = false, pm = false;
  if (t.size() >= 2) {
    const char a = lower(t[t.size() - 2]), b = lower(t[t.size() - 1]);
    if ((a == 'a' || a == 'p') && b == 'm') {
      am = a == 'a';
      pm = a == 'p';
      t.remove_suffix(2);
      while (!t.empty() && isBlank(t.back())) t.remove_suffix(1);
    }
  }
  int parts[3] = {0, 0, 0};
  int n = 0;
  size_t i = 0;
  while (true) {
    // Reading stops at a third digit, enough to see that the part is too long. A trailing colon,
    // as in "5:30:", leads to a part without digits and fails here too.
    int digits = 0, v = 0;
    while (i < t.size() && isDigit(t[i]) && digits < 3) v = v * 10 + (t[i++] - '0'), ++digits;
    if (digits == 0 || digits > 2 || n == 3) return std::nullopt;
    parts[n++] = v;
    if (i == t.size()) break;
    if (t[i] != ':') return std::nullopt;
    ++i;
  }
  if (n < 2) return std::nullopt;
  if (am || pm) {
    if (parts[0] < 1 || parts[0] > 12) return std::nullopt;
    // Twelve becomes 0 before the PM shift, so 12 AM gives hour 0, 12 PM gives 12 and 1 PM gives
    // 13.
    parts[0] %= 12;
    if (pm) parts[0] += 12;
  }
  if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  return timeSerial(parts[0], parts[1], parts[2]);
}

}  // namespace

bool validDate(int y, int m, int d) {
  // The order matters: the month is proved to be in range before daysInMonth uses it as an index.
  return y >= 100 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, m);
}

std::optional<RecognisedDate> recogniseDateParts(std::string_view text) {
  // Trim blanks, tabs and line ends.
  while (!text.empty() && (isBlank(text.front()) || text.front() == '\r' || text.front() == '\n')) text.remove_prefix(1);
  while (!text.empty() && (isBlank(text.back()) || text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  if (text.empty() || text.size() > 64) return std::nullopt;

  RecognisedDate r;
  std::string_view s = text;
  if (const size_t colon = s.find(':'); colon != std::string_view::npos) {
    // The time starts after the last blank before the colon, so "1/5/03 2:30 PM" splits into
    // "1/5/03" and "2:30 PM"; parseTime deals with the blank before PM.
    const size_t blank = s.find_last_of(" \t", colon);
    if (blank == std::string_view::npos) return std::nullopt;  // a time alone
    auto t = parseTime(s.substr(blank + 1));
    if (!t) return std::nullopt;
    r.time = *t;
    s = s.substr(0, blank);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  }

  Token toks[3];
  int n = 0;
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (isDigit(c)) {
      Token t;
      while (i < s.size() && isDigit(s[i])) {
        // A fifth digit ends the attempt, which refuses undivided dates and keeps the value small.
        if (++t.digits > 4) return std::nullopt;
        t.value = t.value * 10 + (s[i++] - '0');
      }
      if (n == 3) return std::nullopt;
      toks[n++] = t;
    } else if (isLetter(c)) {
      // A change from digits to letters ends a token by itself, so "05Jan2024" yields three tokens
      // with no gap between them.
      const size_t start = i;
      while (i < s.size() && isLetter(s[i])) ++i;
      Token t;
      t.value = monthFromName(s.substr(start, i - start));
      if (t.value == 0 || n == 3) return std::nullopt;
      toks[n++] = t;
    } else {
      // A gap between two parts: blanks and commas with at most one "/",
      // "-" or ".".
      int marks = 0;
      while (i < s.size() && !isDigit(s[i]) && !isLetter(s[i])) {
        const char g = s[i++];
        if (g == '/' || g == '-' || g == '.') {
          if (++marks > 1) return std::nullopt;
        } else if (!isBlank(g) && g != ',') {
          return std::nullopt;
        }
      }
      // A gap must have a part on both sides. "5 Jan 2024, 14:30" is refused because the comma is
      // left at the end once the time is cut off.
      if (n == 0 || i == s.size()) return std::nullopt;
    }
  }
  if (n != 3) return std::nullopt;

  const Token& a = toks[0];
  const Token& b = toks[1];
  const Token& c = toks[2];
  const int names = a.isName() + b.isName() + c.isName();
  if (names > 1) return std::nullopt;
  // The first token's width separates the two forms with the name in the middle: "24-Jan-05" is 24
  // January 2005, never a day in 2024. A name in last place is refused.
  if (names == 1) {
    if (b.isName() && a.digits == 4) {                      // 2024-Jan-05
      if (c.digits > 2) return std::nullopt;
      r.year = a.value, r.month = b.value, r.day = c.value;
    } else if (b.isName()) {                                // 5 Jan 2024
      if (a.digits > 2) return std::nullopt;
      r.year = yearOf(c), r.month = b.value, r.day = a.value;
    } else if (a.isName()) {                                // Jan 5, 2024
      if (b.digits > 2) return std::nullopt;
      r.year = yearOf(c), r.month = a.value, r.day = b.value;
    } else {
      return std::nullopt;
    }
  } else if (a.digits == 4) {                               // 2024-01-05
    if (b.digits > 2 || c.digits > 2) return std::nullopt;
    r.year = a.value, r.month = b.value, r.day = c.value;
  } else {
    if (a.digits > 2 || b.digits > 2) return std::nullopt;
    r.year = yearOf(c);
    // Only a first number above 12 makes it the day: "13/1/2024" is 13 January, but "12/1/2024" is
    // 1 December. "25/13/2024" gets month 13 and fails below.
    if (a.value > 12) r.month = b.value, r.day = a.value;  // 25/12/2024
    else r.month = a.value, r.day = b.value;               // 12/25/2024
  }
  if (!validDate(r.year, r.month, r.day)) return std::nullopt;
  return r;
}

std::optional<double> recogniseTime(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return parseTime(text);
}

std::optional<DateTime> recogniseDate(std::string_view text) {
  // Parts that passed validDate lie inside dateSerial's limits, so the call below does not raise.
  auto r = recogniseDateParts(text);
  if (!r) return std::nullopt;
  // Before 1899 the day number is negative and the time still counts
  // forward from the day's midnight.
  const DateTime day = dateSerial(r->year, r->month, r->day);
  // Noon on 29 Dec 1899 is day -1 with time 0.5, stored as -1.5.
  return day < 0 ? day - r->time : day + r->time;
}

}  // namespace hv
