#include "data/compression.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "base/runtime_error.h"
#include "base/text.h"

namespace hv {

namespace {

int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

PeriodUnit periodUnitFromCode(std::string_view code) {
  const std::string c = lowerAscii(code);
  if (c == "n") return PeriodUnit::Minute;
  if (c == "h") return PeriodUnit::Hour;
  if (c == "d" || c == "y") return PeriodUnit::Day;
  if (c == "w") return PeriodUnit::Week;
  if (c == "m") return PeriodUnit::Month;
  if (c == "q") return PeriodUnit::Quarter;
  if (c == "yyyy") return PeriodUnit::Year;
  raise(err::InvalidCall);
}

int64_t unitNumber(PeriodUnit unit, DateTime d) {
  // Done here rather than through datePart and minuteOfDay: the selection
  // asks for a unit number a few times per bar, millions of times a load.
  int64_t day;
  int second;
  splitDateTime(d, day, second);
  switch (unit) {
    case PeriodUnit::Minute: return day * 1440 + second / 60;
    case PeriodUnit::Hour: return day * 24 + second / 3600;
    case PeriodUnit::Day: return day;
    // Day 1 (31 Dec 1899) was a Sunday: weeks are counted from it.
    case PeriodUnit::Week: return floorDiv(day - 1, 7);
    case PeriodUnit::Month: {
      const DateParts p = dateParts(d);
      return int64_t{12} * p.year + p.month;
    }
    case PeriodUnit::Quarter: {
      const DateParts p = dateParts(d);
      return int64_t{4} * p.year + (p.month - 1) / 3;
    }
    case PeriodUnit::Year: return dateParts(d).year;
  }
  raise(err::InvalidCall);
}

int CompressSeries(PriceSeries& s, int first, int last, PeriodUnit unit, int periods) {
  std::vector<int64_t> volumes;
  volumes.reserve(static_cast<size_t>(std::max(1, last - first + 1)));
  int k = 1;
  int i = first;
  do {
    DateTime date = s.dates[i];
    const int32_t open = s.open[i];
    int32_t high = s.high[i], low = s.low[i], close = s.close[i];
    int64_t volume = s.volume[i];
    const int64_t groupUnit = unitNumber(unit, date);
    int j = 1;
    while (i + j <= last && unitNumber(unit, s.dates[i + j]) - groupUnit < periods) {
      const int b = i + j;
      date = s.dates[b];
      high = std::max(high, s.high[b]);
      low = std::min(low, s.low[b]);
      close = s.close[b];
      volume += s.volume[b];
      ++j;
    }
    s.dates[k] = date;
    s.open[k] = open;
    s.high[k] = high;
    s.low[k] = low;
    s.close[k] = close;
    volumes.push_back(volume);
    ++k;
    i += j;
  } while (i <= last);

  // Keep every volume inside 32 bits, scaling all of them alike so that the
  // bars stay comparable.
  auto fits = [](int64_t v) {
    return v <= std::numeric_limits<int32_t>::max() && v >= std::numeric_limits<int32_t>::min();
  };
  while (!std::all_of(volumes.begin(), volumes.end(), fits)) {
    for (int64_t& v : volumes) v /= 10;
  }
  for (size_t b = 0; b < volumes.size(); ++b) s.volume[b + 1] = static_cast<int32_t>(volumes[b]);
  return k - 1;
}

void setElementZero(PriceSeries& s, std::string_view periodCode, int periods) {
  const char letter = periodCode.empty() ? '\0' : static_cast<char>(periodCode[0] | 0x20);
  const char* unit;
  switch (letter) {
    case 'n': unit = "n"; break;
    case 'h': unit = "h"; break;
    case 'm': unit = "m"; break;
    case 'q': unit = "q"; break;
    // Weekly and yearly series move back by days, not weeks or years.
    case 'd':
    case 'w':
    case 'y': unit = "d"; break;
    default: raise(err::InvalidCall);
  }
  s.dates[0] = dateAdd(unit, -static_cast<double>(periods), s.dates[1]);
}

}  // namespace hv
