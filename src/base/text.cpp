#include "base/text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace hv {

std::string lowerAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}

std::string upperAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

bool istartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && iequals(s.substr(0, prefix.size()), prefix);
}

std::string_view trimView(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view midChars(std::string_view s, size_t start, size_t length) {
  if (start < 1 || start > s.size()) return {};
  return s.substr(start - 1, length);
}

std::string_view rightChars(std::string_view s, size_t length) {
  return length >= s.size() ? s : s.substr(s.size() - length);
}

std::string trim(std::string_view s) { return std::string(trimView(s)); }

void appendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char32_t nextCodePoint(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  const size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += len;
  return cp;
}

std::string cp1252ToUtf8(std::string_view bytes) {
  // 0x80..0x9F differ from Latin-1; undefined codes map to themselves.
  static const char16_t k80[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char b : bytes) {
    char32_t cp = b;
    if (b >= 0x80 && b < 0xA0) cp = k80[b - 0x80];
    appendUtf8(out, cp);
  }
  return out;
}

namespace {

// The significant digits (7 or 15) of v rounded half to even, worked out
// exactly: v is a 53-bit integer times a power of two, and scaled by 10^k
// (k <= 31) it stays exact in 128 bits. Covers |v| in [1e-16, 1e14); false
// outside (the caller then asks the library).
bool exactDigits(double v, int digits, char* mant, int& n, int& exp) {
  const double a = v < 0 ? -v : v;
  if (!(a >= 1e-16 && a < 1e14)) return false;
  int e2 = 0;
  const double f = std::frexp(a, &e2);  // a = f * 2^e2, f in [0.5, 1)
  const auto m = static_cast<uint64_t>(std::ldexp(f, 53));
  const int shift0 = e2 - 53;  // a = m * 2^shift0
  // A first guess of the decade from the binary exponent (a lies in
  // [2^(e2-1), 2^e2)), put right below.
  int e10 = static_cast<int>(std::floor((e2 - 1) * 0.30102999566398120));
  using u128 = unsigned __int128;
  static const auto kPow5 = [] {
    std::array<u128, 32> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 5;
    return p;
  }();
  const uint64_t low = digits == 7 ? 1000000ull : 100000000000000ull;  // 10^(digits-1)
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = digits - 1 - e10;
    if (k < 0 || k > 31) return false;
    const u128 x = static_cast<u128>(m) * kPow5[static_cast<size_t>(k)];
    const int s = shift0 + k;  // scaled = x * 2^s
    // The scaled value's whole part decides the decade; rounding comes after.
    u128 r;
    bool roundUp = false;
    if (s >= 0) {
      if (s > 20) return false;
      r = x << s;
    } else if (s <= -127) {
      r = 0;
    } else {
      r = x >> -s;
      const u128 rem = x - (r << -s);
      const u128 half = static_cast<u128>(1) << (-s - 1);
      roundUp = rem > half || (rem == half && (r & 1) != 0);
    }
    if (r < low) {  // the guess was a decade too high
      --e10;
      continue;
    }
    if (r >= static_cast<u128>(low) * 10) {  // a decade too low
      ++e10;
      continue;
    }
    if (roundUp && ++r == static_cast<u128>(low) * 10) {  // rounded into the next decade
      r = low;
      ++e10;
    }
    auto d = static_cast<uint64_t>(r);
    for (int i = digits - 1; i >= 0; --i) {
      mant[i] = static_cast<char>('0' + d % 10);
      d /= 10;
    }
    n = digits;
    exp = e10;
    return true;
  }
  return false;
}

// The seven significant digits of a single rounded half to even, worked
// out in a double: the single's 24-bit mantissa times 10^k (k up to 12, 5^12
// < 2^28) is exact in 53 bits, so the scaled value's whole part and the
// part dropped are exact. Covers |v| in [1e-6, 1e7); false outside.
bool singleDigits(float v, char* mant, int& n, int& exp) {
  static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
  const double a = std::fabs(static_cast<double>(v));
  if (!(a >= 1e-6 && a < 1e7)) return false;
  // A first guess of the decade from the binary exponent (a lies in
  // [2^e2, 2^(e2+1)); 1233 / 4096 is just below log10(2)), put right below.
  uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  const int e2 = static_cast<int>((bits >> 23) & 0xFF) - 127;
  int e10 = (e2 * 1233) >> 12;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int k = 6 - e10;
    if (k < 0 || k > 12) return false;
    const double x = a * kPow10[k];  // exact
    if (x < 1e6) {
      --e10;
      continue;
    }
    if (x >= 1e7) {
      ++e10;
      continue;
    }
    auto r = static_cast<uint32_t>(x);
    const double rest = x - r;  // exact
    if ((rest > 0.5 || (rest == 0.5 && (r & 1) != 0)) && ++r == 10000000u) {
      r = 1000000u;
      ++e10;
    }
    for (int i = 6; i >= 0; --i) {
      mant[i] = static_cast<char>('0' + r % 10);
      r /= 10;
    }
    n = 7;
    exp = e10;
    return true;
  }
  return false;
}

// Writes the general format's text of the significant digits mant[0..n)
// (the first digit in the place 10^exp): fixed with the trailing zeros
// dropped, or with an exponent where the magnitude calls for it; returns the
// length.
int writeLaidOut(char* out, bool neg, const char* mant, int n, int exp, int digits) {
  while (n > 1 && mant[n - 1] == '0') --n;

  int o = 0;
  if (neg) out[o++] = '-';
  if (exp >= digits || exp < -digits) {
    out[o++] = mant[0];
    if (n > 1) {
      out[o++] = '.';
      for (int i = 1; i < n; ++i) out[o++] = mant[i];
    }
    out[o++] = 'E';
    out[o++] = exp < 0 ? '-' : '+';
    const int e = exp < 0 ? -exp : exp;
    if (e >= 100) out[o++] = static_cast<char>('0' + e / 100);
    out[o++] = static_cast<char>('0' + (e / 10) % 10);
    out[o++] = static_cast<char>('0' + e % 10);
  } else if (exp >= 0) {
    for (int i = 0; i <= exp || i < n; ++i) {
      if (i == exp + 1) out[o++] = '.';
      out[o++] = i < n ? mant[i] : '0';
    }
  } else {
    out[o++] = '0';
    out[o++] = '.';
    for (int i = 0; i < -exp - 1; ++i) out[o++] = '0';
    for (int i = 0; i < n; ++i) out[o++] = mant[i];
  }
  return o;
}

// Writes v rounded to its significant digits (15, or 7 for a single) in the
// general format into out (kMaxNumberText characters are enough); returns
// the length.
int writeSignificant(char* out, double v, int digits) {
  auto put = [&](const char* text) {
    int o = 0;
    while (text[o] != 0) {
      out[o] = text[o];
      ++o;
    }
    return o;
  };
  if (std::isnan(v)) return put("NaN");
  if (std::isinf(v)) return put(v < 0 ? "-Infinity" : "Infinity");
  if (v == 0) return put("0");
  // Rounded to the significant digits: [-]d.ddddde[+-]xx, built in local
  // buffers (prices are formatted for every label of every redraw and every
  // line of an export).
  //
  // The shortest form that reads back as v is tried first: when it has no
  // more than the wanted digits it is what rounding to them gives (the
  // rounding boundaries lie further from it than v does), and it is much
  // cheaper to produce than a rounding to a fixed precision.
  const bool neg = v < 0;
  char mant[32];
  int n = 0;
  int exp = 0;
  auto split = [&](const char* p, const char* end) {
    n = 0;
    if (*p == '-') ++p;
    for (; p < end && *p != 'e'; ++p)
      if (*p != '.' && n < static_cast<int>(sizeof mant)) mant[n++] = *p;
    std::from_chars(p + 1 + (p[1] == '+'), end, exp);
  };
  // A single's digits in a double where they fit, else in 128 bits, else
  // by the library.
  if (!(digits == 7 && singleDigits(static_cast<float>(v), mant, n, exp)) &&
      !exactDigits(v, digits, mant, n, exp)) {
    char sci[40];
    auto r = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific);
    split(sci, r.ptr);
    if (n > digits) {
      r = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific, digits - 1);
      split(sci, r.ptr);
    }
  }
  return writeLaidOut(out, neg, mant, n, exp, digits);
}

}  // namespace

std::string formatGeneral(double v) {
  char out[kMaxNumberText];
  return std::string(out, static_cast<size_t>(writeSignificant(out, v, 15)));
}

std::string formatGeneralSingle(float v) {
  char out[kMaxNumberText];
  return std::string(out, static_cast<size_t>(writeGeneralSingle(out, v) - out));
}

char* writeGeneral(char* out, double v) { return out + writeSignificant(out, v, 15); }

char* writeGeneralSingle(char* out, float v) {
  char mant[8];
  int n = 0;
  int exp = 0;
  if (!singleDigits(v, mant, n, exp)) return out + writeSignificant(out, static_cast<double>(v), 7);
  if (exp > 6) return out + writeLaidOut(out, v < 0, mant, n, exp, 7);
  // Seven digits, the first in the place 10^exp (-6 to 6): fixed notation.
  while (n > 1 && mant[n - 1] == '0') --n;
  if (v < 0) *out++ = '-';
  if (exp < 0) {
    *out++ = '0';
    *out++ = '.';
    for (int i = 0; i < -exp - 1; ++i) *out++ = '0';
    std::memcpy(out, mant, static_cast<size_t>(n));
    return out + n;
  }
  const int whole = exp + 1;
  std::memcpy(out, mant, 7);  // the whole part; digits past n are zeros
  for (int i = n; i < whole; ++i) out[i] = '0';
  if (n <= whole) return out + whole;
  out[whole] = '.';
  std::memcpy(out + whole + 1, mant + whole, static_cast<size_t>(n - whole));
  return out + n + 1;
}

void appendGeneral(std::string& out, double v) {
  char text[kMaxNumberText];
  out.append(text, static_cast<size_t>(writeSignificant(text, v, 15)));
}

void appendGeneralSingle(std::string& out, float v) {
  char text[kMaxNumberText];
  out.append(text, static_cast<size_t>(writeGeneralSingle(text, v) - text));
}

std::optional<double> parseNumber(std::string_view s) {
  s = trimView(s);
  if (s.empty()) return std::nullopt;
  if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) {
    long long v = 0;
    auto r = std::from_chars(s.data() + 2, s.data() + s.size(), v, 16);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return static_cast<double>(v);
  }
  std::string_view body = s;
  bool neg = false;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    neg = body[0] == '-';
    body.remove_prefix(1);
  }
  if (body.empty() || body[0] == '+' || body[0] == '-') return std::nullopt;
  double v = 0;
  auto r = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    v = HUGE_VAL;
  } else if (r.ec != std::errc() || r.ptr != body.data() + body.size()) {
    return std::nullopt;
  }
  // "inf" and "nan" are not numbers to the program.
  if (!std::isfinite(v) && r.ec != std::errc::result_out_of_range) return std::nullopt;
  return neg ? -v : v;
}

double leadingDecimalNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  const size_t start = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  const size_t body = i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  bool digits = i > body;
  if (i < s.size() && s[i] == '.') {
    const size_t point = ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    digits = digits || i > point;
  }
  if (!digits) return 0;
  // from_chars takes no "+" and needs a digit before a trailing period.
  std::string number(s.substr(body, i - body));
  if (number.back() == '.') number.pop_back();
  double v = 0;
  const auto r = std::from_chars(number.data(), number.data() + number.size(), v, std::chars_format::fixed);
  if (r.ec == std::errc::result_out_of_range) v = HUGE_VAL;
  return s[start] == '-' ? -v : v;
}

double val(std::string_view s) {
  // Val skips blanks, tabs and line feeds anywhere in the number.
  std::string compact;
  compact.reserve(s.size());
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') compact += c;
  const char* p = compact.c_str();
  if (p[0] == '&' && (p[1] == 'H' || p[1] == 'h' || p[1] == 'O' || p[1] == 'o')) {
    int base = (p[1] == 'H' || p[1] == 'h') ? 16 : 8;
    long long v = 0;
    const char* q = p + 2;
    auto r = std::from_chars(q, p + compact.size(), v, base);
    if (r.ec != std::errc()) return 0;
    return static_cast<double>(v);
  }
  size_t i = 0, n = compact.size();
  std::string num;
  if (i < n && (compact[i] == '+' || compact[i] == '-')) num += compact[i++];
  bool digits = false;
  while (i < n && std::isdigit(static_cast<unsigned char>(compact[i]))) { num += compact[i++]; digits = true; }
  if (i < n && compact[i] == '.') {
    num += compact[i++];
    while (i < n && std::isdigit(static_cast<unsigned char>(compact[i]))) { num += compact[i++]; digits = true; }
  }
  if (!digits) return 0;
  // The power of ten of the mantissa's leading digit plus the exponent
  // (saturated) tells an overflow from an underflow below.
  long long magnitude = 0;
  {
    size_t k = num[0] == '+' || num[0] == '-' ? 1 : 0;
    while (k < num.size() && num[k] == '0') ++k;
    long long before = 0;
    while (k < num.size() && std::isdigit(static_cast<unsigned char>(num[k]))) ++before, ++k;
    if (before > 0) {
      magnitude = before - 1;
    } else if (k < num.size() && num[k] == '.') {
      long long zeros = 1;
      for (++k; k < num.size() && num[k] == '0'; ++k) ++zeros;
      magnitude = -zeros;
    }
  }
  if (i < n && (compact[i] == 'e' || compact[i] == 'E' || compact[i] == 'd' || compact[i] == 'D')) {
    size_t j = i + 1;
    std::string ex = "e";
    bool negativeExponent = false;
    if (j < n && (compact[j] == '+' || compact[j] == '-')) {
      negativeExponent = compact[j] == '-';
      ex += compact[j++];
    }
    bool expDigits = false;
    long long exponent = 0;
    while (j < n && std::isdigit(static_cast<unsigned char>(compact[j]))) {
      exponent = std::min(exponent * 10 + (compact[j] - '0'), 1000000000LL);
      ex += compact[j++];
      expDigits = true;
    }
    if (expDigits) {
      num += ex;
      magnitude += negativeExponent ? -exponent : exponent;
    }
  }
  // from_chars reads "." in every locale (strtod would follow LC_NUMERIC).
  const char* first = num.c_str();
  if (*first == '+') ++first;
  double v = 0;
  auto r = std::from_chars(first, num.c_str() + num.size(), v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond the range of a double: a number too small to tell from 0 is 0;
    // one too large is out of range, and storing it raises error 6.
    if (magnitude < 0) return 0;
    return num[0] == '-' ? -HUGE_VAL : HUGE_VAL;
  }
  if (r.ec != std::errc() || !std::isfinite(v)) return 0;
  return v;
}

}  // namespace hv
