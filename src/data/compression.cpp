#include "data/compression.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <limits>
#include <vector>

#include "base/runtime_error.h"
#include "base/text.h"

namespace hv {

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

int64_t calendarUnitNumber(PeriodUnit unit, DateTime d) {
  switch (unit) {
    case PeriodUnit::Month: {
      const DateParts p = dateParts(d);
      return int64_t{12} * p.year + p.month;
    }
    case PeriodUnit::Quarter: {
      const DateParts p = dateParts(d);
      return int64_t{4} * p.year + (p.month - 1) / 3;
    }
    case PeriodUnit::Year: return dateParts(d).year;
    default: raise(err::InvalidCall);
  }
}

double unitBoundary(PeriodUnit unit, int64_t target) {
  // Non-negative doubles order as their bit patterns do: a binary search
  // over the patterns of 0 .. the last date.
  const auto bitsOf = [](double d) {
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
  };
  const auto dateOf = [](uint64_t b) {
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
  };
  uint64_t lo = 0, hi = bitsOf(kDateNumberLimit) - 1;
  const auto reached = [&](uint64_t b) { return unitNumber(unit, dateOf(b)) >= target; };
  if (!reached(hi)) return kDateNumberLimit;
  while (lo < hi) {
    const uint64_t mid = lo + (hi - lo) / 2;
    if (reached(mid)) hi = mid;
    else lo = mid + 1;
  }
  return dateOf(lo);
}

namespace {

// The length in days of a unit of fixed length; 0 for calendar units.
double unitLength(PeriodUnit unit) {
  switch (unit) {
    case PeriodUnit::Minute: return 1.0 / 1440;
    case PeriodUnit::Hour: return 1.0 / 24;
    case PeriodUnit::Day: return 1.0;
    case PeriodUnit::Week: return 7.0;
    default: return 0.0;
  }
}

}  // namespace

// The boundary is the one date from 0 on that reaches the target while the
// date before it does not: a guess a few dates off walks to it.
double unitBoundaryNear(PeriodUnit unit, int64_t target, double guess) {
  double g = guess;
  for (int tries = 0; tries < 8 && g >= 0.0 && g < kDateNumberLimit; ++tries) {
    if (unitNumber(unit, g) < target) {
      g = std::nextafter(g, kDateNumberLimit);
    } else if (g > 0.0 && unitNumber(unit, std::nextafter(g, 0.0)) >= target) {
      g = std::nextafter(g, 0.0);
    } else {
      return g;
    }
  }
  return unitBoundary(unit, target);
}

int CompressSeries(PriceSeries& s, int first, int last, PeriodUnit unit, int periods) {
  std::vector<int64_t> volumes;
  volumes.reserve(static_cast<size_t>(std::max(1, last - first + 1)));
  // A long group ends at the first date at or past its boundary: after the
  // first few bars, dates from 0 on are compared with that date instead of
  // each being split; any other date is split as before.
  // After a long group the next is likely long too: its end is looked for
  // after its second bar already.
  constexpr int kDirect = 32;
  int direct = kDirect;
  // The last boundary found: the next one of a fixed-length unit lies the
  // units between them further on, give or take the rounding.
  double lastBoundary = -1.0;
  int64_t lastTarget = 0;
  const double length = unitLength(unit);
  int k = 1;
  int i = first;
  do {
    DateTime date = s.dates[i];
    const int32_t open = s.open[i];
    int32_t high = s.high[i], low = s.low[i], close = s.close[i];
    int64_t volume = s.volume[i];
    const int64_t groupUnit = unitNumber(unit, date);
    const auto take = [&](int b) {
      date = s.dates[b];
      high = std::max(high, s.high[b]);
      low = std::min(low, s.low[b]);
      close = s.close[b];
      volume += s.volume[b];
    };
    int j = 1;
    bool scanned = periods < 1;
    while (i + j <= last) {
      if (!scanned && j > direct) {
        scanned = true;
        const int64_t target = groupUnit + periods;
        const double boundary =
            length > 0.0 && lastBoundary >= 0.0
                ? unitBoundaryNear(unit, target, lastBoundary + static_cast<double>(target - lastTarget) * length)
                : unitBoundary(unit, target);
        if (boundary < kDateNumberLimit) lastBoundary = boundary, lastTarget = target;
        const int from = i + j;
        int end = from;
        // Whole blocks of dates without branches inside them, then the rest.
        constexpr int kBlock = 16;
        while (end + kBlock - 1 <= last) {
          int inside = 1;
          for (int b = end; b < end + kBlock; ++b) inside &= (s.dates[b] >= 0.0) & (s.dates[b] < boundary);
          if (!inside) break;
          end += kBlock;
        }
        while (end <= last && s.dates[end] >= 0.0 && s.dates[end] < boundary) ++end;
        if (end > from) {
          // The rest of the group in separate passes the compiler can widen.
          for (int b = from; b < end; ++b) high = std::max(high, s.high[b]);
          for (int b = from; b < end; ++b) low = std::min(low, s.low[b]);
          for (int b = from; b < end; ++b) volume += s.volume[b];
          date = s.dates[end - 1];
          close = s.close[end - 1];
        }
        j = end - i;
        continue;
      }
      if (unitNumber(unit, s.dates[i + j]) - groupUnit >= periods) break;
      take(i + j++);
    }
    s.dates[k] = date;
    s.open[k] = open;
    s.high[k] = high;
    s.low[k] = low;
    s.close[k] = close;
    volumes.push_back(volume);
    ++k;
    i += j;
    direct = j > kDirect ? 1 : kDirect;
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
