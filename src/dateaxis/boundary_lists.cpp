#include "dateaxis/boundary_lists.h"

#include <algorithm>

#include "base/parallel_parts.h"
#include "base/runtime_error.h"

namespace hv {

namespace {

using U = TimeUnit;

constexpr TimeUnit kAllUnits[] = {U::Minute, U::FiveMinute, U::QuarterHour, U::Hour,    U::Day,    U::Week,
                                  U::Month,  U::Quarter,    U::Year,        U::Decade, U::Century};

constexpr size_t idx(TimeUnit u) { return static_cast<size_t>(u); }

// 0 = Sunday.
int weekdayOfDay(int64_t dayNo) { return static_cast<int>(((dayNo + 6) % 7 + 7) % 7); }

// The calendar keys of one day (units Day to Century), and the month that
// day lies in, whose other days differ only in their day and week keys.
struct DayKeys {
  int64_t dayNo = INT64_MIN;
  std::array<int32_t, kTimeUnitCount> keys{};
  int64_t monthFirst = 0, monthEnd = 0;  // days of the month: [monthFirst, monthEnd)
  int64_t weekBase = 0;                   // 1 January less its weekday
};

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

void fillDayKeys(int64_t dayNo, DayKeys& k) {
  if (dayNo >= k.monthFirst && dayNo < k.monthEnd) {
    k.dayNo = dayNo;
    k.keys[idx(U::Day)] = static_cast<int32_t>(dayNo - k.monthFirst + 1);
    k.keys[idx(U::Week)] = static_cast<int32_t>((dayNo - k.weekBase) / 7 + 1);
    return;
  }
  const DateParts p = dateParts(static_cast<DateTime>(dayNo));
  const int64_t jan1 = static_cast<int64_t>(dateSerial(p.year, 1, 1));
  const int64_t dayOfYear = dayNo - jan1;  // 0-based
  k.dayNo = dayNo;
  k.keys[idx(U::Day)] = p.day;
  k.keys[idx(U::Week)] = static_cast<int32_t>((dayOfYear + weekdayOfDay(jan1)) / 7 + 1);
  k.keys[idx(U::Month)] = p.month;
  k.keys[idx(U::Quarter)] = (p.month - 1) / 3 + 1;
  k.keys[idx(U::Year)] = p.year;
  k.keys[idx(U::Decade)] = p.year / 10;
  k.keys[idx(U::Century)] = p.year / 100;
  k.monthFirst = dayNo - (p.day - 1);
  k.monthEnd = k.monthFirst + daysInMonth(p.year, p.month);
  k.weekBase = jan1 - weekdayOfDay(jan1);
}

void fillTimeKeys(int secondOfDay, DayKeys& k) {
  const int minute = (secondOfDay / 60) % 60;
  k.keys[idx(U::Minute)] = minute;
  k.keys[idx(U::FiveMinute)] = minute / 5;
  k.keys[idx(U::QuarterHour)] = minute / 15;
  k.keys[idx(U::Hour)] = secondOfDay / 3600;
}

void keysOf(DateTime date, DayKeys& k) {
  int64_t dayNo;
  int secs;
  splitDateTime(date, dayNo, secs);
  if (dayNo != k.dayNo) fillDayKeys(dayNo, k);
  fillTimeKeys(secs, k);
}

}  // namespace

std::span<const TimeUnit> unitsOfPeriod(std::string_view period) {
  const std::span<const TimeUnit> all(kAllUnits);
  if (period.empty()) return {};
  switch (period[0] | 0x20) {
    case 'y': return all.subspan(idx(U::Year));
    case 'q': return all.subspan(idx(U::Quarter));
    case 'm': return all.subspan(idx(U::Month));
    case 'w': return all.subspan(idx(U::Week));
    case 'd': return all.subspan(idx(U::Day));
    case 'h': return all.subspan(idx(U::Hour));
    case 'n': case 't': return all;
    default: return {};
  }
}

int32_t unitKey(TimeUnit unit, DateTime date) {
  DayKeys k;
  keysOf(date, k);
  return k.keys[idx(unit)];
}

namespace {

// The time keys of a minute of the day in one word, a field per unit
// (minute of the hour, its fifth and quarter, hour), so that the units
// whose keys differ between two minutes show as the fields of their xor.
constexpr uint32_t kMinuteField = 0x3Fu, kFiveMinuteField = 0xFu << 6, kQuarterHourField = 0x3u << 10,
                   kHourField = 0x1Fu << 12;
constexpr std::array<uint32_t, 1440> kTimeKeys = [] {
  std::array<uint32_t, 1440> keys{};
  for (uint32_t m = 0; m < 1440; ++m) {
    const uint32_t minute = m % 60;
    keys[m] = minute | (minute / 5) << 6 | (minute / 15) << 10 | (m / 60) << 12;
  }
  return keys;
}();

using UnitLists = std::array<std::vector<int32_t>, kTimeUnitCount>;

// The boundaries of the time units, gathered for a block of bars without a
// branch per bar and then appended to the index's lists.
constexpr int kBlock = 1024;
struct TimeBoundaries {
  int32_t bars[4][kBlock];
  int count[4] = {};
  void add(int32_t bar, uint32_t changed) {
    bars[0][count[0]] = bar;
    count[0] += (changed & kMinuteField) != 0;
    bars[1][count[1]] = bar;
    count[1] += (changed & kFiveMinuteField) != 0;
    bars[2][count[2]] = bar;
    count[2] += (changed & kQuarterHourField) != 0;
    bars[3][count[3]] = bar;
    count[3] += (changed & kHourField) != 0;
  }
  void appendTo(UnitLists& lists) {
    for (size_t u = 0; u < 4; ++u) {
      lists[u].insert(lists[u].end(), bars[u], bars[u] + count[u]);
      count[u] = 0;
    }
  }
};

// The boundaries among bars from..to (each compared with the bar before it)
// appended to lists, for the units whose day bits (Day and up) or time
// fields are wanted.
void boundariesOf(const DateTime* dates, int from, int to, uint32_t wantedDays, uint32_t wantedTime,
                  UnitLists& lists) {
  // Each bar's date is split once, a block of bars at a time in a loop of
  // its own; the calendar keys are then worked out only when the day
  // changes, and the time keys are read from a table by minute of the day.
  auto split = [](DateTime v, int32_t& day, int32_t& minute) {
    // splitDateTime for a date in range (every such date fits an int).
    const auto whole = static_cast<int32_t>(v);
    double frac = v - static_cast<double>(whole);
    frac = frac < 0 ? -frac : frac;
    const double t = frac * 86400.0;
    auto s = static_cast<int32_t>(t);
    s += static_cast<int32_t>(t - static_cast<double>(s) >= 0.5);
    const int32_t wrap = static_cast<int32_t>(s >= 86400);
    s -= 86400 * wrap;
    day = whole + wrap;
    // The whole minutes: the half keeps the product clear of a whole number.
    minute = static_cast<int32_t>((s + 0.5) * (1.0 / 60.0));
  };
  auto inRange = [](DateTime v) { return v > -657435.0 && v < 2958466.0; };
  const DateTime before = dates[from - 1];
  if (!inRange(before)) raiseDateOverflow();
  int32_t days[kBlock], minutes[kBlock];
  DayKeys prev, cur;
  int32_t day1, minute1;
  split(before, day1, minute1);
  fillDayKeys(day1, prev);
  uint32_t prevTime = kTimeKeys[static_cast<size_t>(minute1)];
  TimeBoundaries time;
  for (int at = from; at <= to; at += kBlock) {
    const int count = std::min(kBlock, to - at + 1);
    const DateTime* d = dates + at;
    bool outside = false;
    for (int k = 0; k < count; ++k) {
      const double v = d[k];
      const bool in = inRange(v);
      outside |= !in;
      split(in ? v : 0.0, days[k], minutes[k]);
    }
    if (outside) raiseDateOverflow();
    for (int k = 0; k < count; ++k) {
      const int32_t i = at + k;
      const uint32_t timeKeys = kTimeKeys[static_cast<size_t>(minutes[k])];
      time.add(i, (timeKeys ^ prevTime) & wantedTime);
      prevTime = timeKeys;
      if (days[k] != prev.dayNo) {
        fillDayKeys(days[k], cur);
        for (size_t u = idx(U::Day); u < kTimeUnitCount; ++u)
          if (cur.keys[u] != prev.keys[u] && (wantedDays >> u & 1) != 0) lists[u].push_back(i);
        prev = cur;
      }
    }
    time.appendTo(lists);
  }
}

// Series of this many bars or more are gone through in parts at once, of
// about kPartBars bars each.
constexpr int kPartedFrom = 131072;
constexpr int kPartBars = 65536;

}  // namespace

void buildBoundaryIndex(std::span<const DateTime> dates, int numBars, std::string_view period, BoundaryIndex& index,
                        FirstBar firstBar) {
  for (std::vector<int32_t>& list : index.bars) list.clear();
  index.firstBar = firstBar;
  const int start = firstBar == FirstBar::OpensPeriod ? 1 : 2;
  const std::span<const TimeUnit> units = unitsOfPeriod(period);
  if (units.empty() || numBars < start) return;
  if (dates.size() <= static_cast<size_t>(numBars)) raise(err::SubscriptOutOfRange);

  uint32_t wantedDays = 0, wantedTime = 0;
  const uint32_t fields[4] = {kMinuteField, kFiveMinuteField, kQuarterHourField, kHourField};
  for (TimeUnit u : units) {
    if (u >= U::Day) wantedDays |= 1u << idx(u);
    else wantedTime |= fields[idx(u)];
  }
  const int bars = numBars - start + 1;
  if (bars < kPartedFrom) {
    boundariesOf(dates.data(), start, numBars, wantedDays, wantedTime, index.bars);
    return;
  }
  // Each part's lists of its own, joined in order.
  const int parts = (bars + kPartBars - 1) / kPartBars;
  const auto partFrom = [&](int p) { return start + static_cast<int>(int64_t{bars} * p / parts); };
  std::vector<UnitLists> lists(static_cast<size_t>(parts));
  runParts(parts, [&](int p) {
    boundariesOf(dates.data(), partFrom(p), partFrom(p + 1) - 1, wantedDays, wantedTime,
                 lists[static_cast<size_t>(p)]);
  });
  for (size_t u = 0; u < kTimeUnitCount; ++u) {
    size_t total = 0;
    for (const UnitLists& l : lists) total += l[u].size();
    index.bars[u].reserve(total);
    for (const UnitLists& l : lists) index.bars[u].insert(index.bars[u].end(), l[u].begin(), l[u].end());
  }
}

BoundaryIndex buildBoundaryIndex(std::span<const DateTime> dates, int numBars, std::string_view period,
                                 FirstBar firstBar) {
  BoundaryIndex index;
  buildBoundaryIndex(dates, numBars, period, index, firstBar);
  return index;
}

void visibleBoundaryLists(const BoundaryIndex& index, int firstVisible, int lastVisible, PeriodBoundaryLists& out) {
  if (firstVisible < 1 || firstVisible > lastVisible) raise(err::SubscriptOutOfRange);
  const int start = index.firstBar == FirstBar::OpensPeriod ? firstVisible : std::max(2, firstVisible);
  for (size_t u = 0; u < kTimeUnitCount; ++u) {
    const std::vector<int32_t>& all = index.bars[u];
    const auto from = std::lower_bound(all.begin(), all.end(), start);
    const auto to = std::upper_bound(from, all.end(), lastVisible);
    BoundaryList& list = out.lists[u];
    list.resize(static_cast<size_t>(to - from) + 1);
    list[0] = static_cast<int32_t>(to - from);
    std::copy(from, to, list.begin() + 1);
  }
}

PeriodBoundaryLists buildPeriodBoundaryLists(std::span<const DateTime> dates, int numBars, std::string_view period,
                                             int firstVisible, int lastVisible) {
  PeriodBoundaryLists lists;
  if (firstVisible > lastVisible) return lists;
  if (firstVisible < 1 || lastVisible > numBars) raise(err::SubscriptOutOfRange);
  if (dates.size() <= static_cast<size_t>(lastVisible)) raise(err::SubscriptOutOfRange);
  // Only the visible bars and the one before them are read.
  const std::span<const DateTime> upToLast = dates.subspan(0, static_cast<size_t>(lastVisible) + 1);
  const int from = firstVisible - 1;
  const BoundaryIndex index = [&] {
    if (from == 0) return buildBoundaryIndex(upToLast, lastVisible, period, FirstBar::OpensPeriod);
    // The bars from the one before the first visible bar, renumbered from
    // 0, then shifted back.
    BoundaryIndex shifted = buildBoundaryIndex(upToLast.subspan(static_cast<size_t>(from)), lastVisible - from,
                                               period, FirstBar::OpensPeriod);
    for (auto& bars : shifted.bars)
      for (int32_t& b : bars) b += from;
    return shifted;
  }();
  visibleBoundaryLists(index, firstVisible, lastVisible, lists);
  return lists;
}

}  // namespace hv
