#include "base/date_recognition.h"

#include <cctype>
#include <string>
#include <vector>

#include "base/runtime_error.h"
#include "base/text.h"

namespace hv {

namespace {

struct Token {
  bool isNumber;
  int value;        // number, or month 1..12 for a month name
  int digits;       // digits of a number
};

int monthFromName(std::string_view w) {
  if (w.size() < 3) return 0;
  std::string l = lowerAscii(w);
  for (int m = 1; m <= 12; ++m) {
    std::string full = lowerAscii(monthName(m));
    if (l == full || l == full.substr(0, 3) || (l.size() >= 3 && full.compare(0, l.size(), l) == 0)) return m;
  }
  if (l == "sept") return 9;
  return 0;
}

int expandYear(const Token& t) {
  if (t.digits <= 2) return t.value < 30 ? 2000 + t.value : 1900 + t.value;
  return t.value;
}

std::optional<DateTime> build(int y, int m, int d) {
  if (m < 1 || m > 12 || d < 1 || d > 31 || y < 100 || y > 9999) return std::nullopt;
  try {
    DateTime dt = dateSerial(y, m, d);
    if (month(dt) != m) return std::nullopt;  // 31 Feb is no date
    return dt;
  } catch (const RuntimeError&) {
    return std::nullopt;
  }
}

}  // namespace

std::optional<DateTime> recogniseDate(std::string_view text) {
  std::string_view s = trimView(text);
  if (s.empty() || s.size() > 64) return std::nullopt;

  // Split off a time "hh:mm[:ss]" (with optional AM/PM) at the end.
  double timeFrac = 0;
  {
    size_t colon = s.find(':');
    if (colon != std::string_view::npos) {
      size_t start = s.rfind(' ', colon);
      if (start == std::string_view::npos) return std::nullopt;
      std::string_view t = trimView(s.substr(start + 1));
      s = trimView(s.substr(0, start));
      bool pm = false, am = false;
      std::string tl = lowerAscii(t);
      if (tl.size() > 2 && (tl.ends_with("am") || tl.ends_with("pm"))) {
        pm = tl.ends_with("pm");
        am = !pm;
        t = trimView(t.substr(0, t.size() - 2));
      }
      int parts[3] = {0, 0, 0};
      int n = 0;
      size_t i = 0;
      while (i <= t.size() && n < 3) {
        size_t j = t.find(':', i);
        if (j == std::string_view::npos) j = t.size();
        std::string_view p = t.substr(i, j - i);
        if (p.empty() || p.size() > 2) return std::nullopt;
        for (char c : p)
          if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        parts[n++] = std::stoi(std::string(p));
        i = j + 1;
        if (j == t.size()) break;
      }
      if (n < 2 || i < t.size()) return std::nullopt;
      if (am || pm) {
        if (parts[0] < 1 || parts[0] > 12) return std::nullopt;
        parts[0] %= 12;
        if (pm) parts[0] += 12;
      }
      if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
      timeFrac = timeSerial(parts[0], parts[1], parts[2]);
      if (s.empty()) return std::nullopt;
    }
  }

  std::vector<Token> toks;
  std::vector<char> seps;
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      size_t j = i;
      while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
      if (j - i > 4) return std::nullopt;
      toks.push_back({true, std::stoi(std::string(s.substr(i, j - i))), static_cast<int>(j - i)});
      i = j;
    } else if (std::isalpha(static_cast<unsigned char>(c))) {
      size_t j = i;
      while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j]))) ++j;
      int m = monthFromName(s.substr(i, j - i));
      if (m == 0) return std::nullopt;
      toks.push_back({false, m, 0});
      i = j;
    } else if (c == '/' || c == '-' || c == '.' || c == ' ' || c == ',') {
      seps.push_back(c);
      while (i < s.size() && (s[i] == ' ' || s[i] == ',')) ++i;
      if (c != ' ' && c != ',') {
        if (i < s.size() && s[i] == c) return std::nullopt;
        if (c == '/' || c == '-' || c == '.') ++i;
        while (i < s.size() && s[i] == ' ') ++i;
      }
    } else {
      return std::nullopt;
    }
  }
  if (toks.size() < 2 || toks.size() > 3) return std::nullopt;

  std::optional<DateTime> d;
  int names = 0, namePos = -1;
  for (size_t k = 0; k < toks.size(); ++k)
    if (!toks[k].isNumber) { ++names; namePos = static_cast<int>(k); }
  if (names > 1) return std::nullopt;
  if (toks.size() == 2) return std::nullopt;  // day and month alone: no year, not accepted

  const Token& a = toks[0];
  const Token& b = toks[1];
  const Token& c = toks[2];
  if (names == 1) {
    if (namePos == 1) d = build(expandYear(c), b.value, a.value);            // 5 Jan 2024
    else if (namePos == 0) d = build(expandYear(c), a.value, b.value);       // Jan 5 2024
    else if (a.digits == 4) d = build(a.value, c.value, b.value);            // 2024 5 Jan
    else return std::nullopt;
  } else {
    if (a.digits == 4) d = build(a.value, b.value, c.value);                 // 2024-01-05
    else if (a.digits > 2 || b.digits > 2) return std::nullopt;
    else if (a.value > 12) d = build(expandYear(c), b.value, a.value);       // 25/12/2024
    else d = build(expandYear(c), a.value, b.value);                         // 12/25/2024
  }
  if (!d) return std::nullopt;
  return *d + timeFrac;
}

}  // namespace hv
