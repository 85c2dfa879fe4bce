#include "dateaxis/boundary_lists.h"

#include <algorithm>

#include "base/runtime_error.h"

namespace hv {

namespace {

using U = TimeUnit;

constexpr TimeUnit kAllUnits[] = {U::Minute, U::FiveMinute, U::QuarterHour, U::Hour,    U::Day,    U::Week,
                                  U::Month,  U::Quarter,    U::Year,        U::Decade, U::Century};

constexpr size_t idx(TimeUnit u) { return static_cast<size_t>(u); }

// 0 = Sunday.
int weekdayOfDay(int64_t dayNo) { return static_cast<int>(((dayNo + 6) % 7 + 7) % 7); }

// The calendar keys of one day (units Day to Century).
struct DayKeys {
  int64_t dayNo = INT64_MIN;
  std::array<int32_t, kTimeUnitCount> keys{};
};

void fillDayKeys(int64_t dayNo, DayKeys& k) {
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

BoundaryIndex buildBoundaryIndex(std::span<const DateTime> dates, int numBars, std::string_view period,
                                 FirstBar firstBar) {
  BoundaryIndex index;
  index.firstBar = firstBar;
  const int start = firstBar == FirstBar::OpensPeriod ? 1 : 2;
  const std::span<const TimeUnit> units = unitsOfPeriod(period);
  if (units.empty() || numBars < start) return index;
  if (dates.size() <= static_cast<size_t>(numBars)) raise(err::SubscriptOutOfRange);

  DayKeys prev, cur;
  keysOf(dates[static_cast<size_t>(start - 1)], prev);
  cur = prev;
  for (int i = start; i <= numBars; ++i) {
    keysOf(dates[static_cast<size_t>(i)], cur);
    for (TimeUnit u : units)
      if (cur.keys[idx(u)] != prev.keys[idx(u)]) index.bars[idx(u)].push_back(i);
    prev.keys = cur.keys;
  }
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
