#include "signals/exits.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace hv {

namespace {

// True when bars i-5..i-1 all have the zone.
bool fiveBarsOf(const EngineInputs& in, int i, int zone) {
  for (int j = i - 5; j <= i - 1; ++j)
    if (zoneOf(in, j) != zone) return false;
  return true;
}

// The opposite-direction exit of a long position: the highest greyed sell
// stop of the previous bar, moved a tick under that bar's low when it is
// not below it, where this bar reaches it (at the open when it opens
// beyond). None when no stop is greyed or the bar does not reach it.
std::optional<int32_t> oppositeLongExit(const EngineInputs& in, const int32_t* prev, int i) {
  const auto& b = in.bars;
  int64_t l = 0;
  for (int column : {sigcol::FMinus, sigcol::AOMinus, sigcol::ACMinus})
    if (prev[column] < 0 && -int64_t{prev[column]} > l) l = -int64_t{prev[column]};
  if (l >= b.low[i - 1]) l = checkedPrice(int64_t{b.low[i - 1]} - in.tick);
  if (b.low[i] > l) l = 0;
  if (l <= 0) return std::nullopt;
  return b.open[i] < l ? b.open[i] : static_cast<int32_t>(l);
}

// The same for a short position: the lowest greyed buy stop, a tick over
// the previous bar's high when it is not above it.
std::optional<int32_t> oppositeShortExit(const EngineInputs& in, const int32_t* prev, int i) {
  const auto& b = in.bars;
  int64_t l = 0;
  for (int column : {sigcol::FPlus, sigcol::AOPlus, sigcol::ACPlus})
    if (prev[column] < 0 && (l == 0 || -int64_t{prev[column]} < l)) l = -int64_t{prev[column]};
  if (l > 0 && l <= b.high[i - 1]) l = checkedPrice(int64_t{b.high[i - 1]} + in.tick);
  if (b.high[i] < l) l = 0;
  if (l <= 0) return std::nullopt;
  return b.open[i] > l ? b.open[i] : static_cast<int32_t>(l);
}

}  // namespace

void exitRow(const EngineInputs& in, SignalTable& table, int i) {
  const int32_t* prev = table.row(i - 1);
  int32_t* row = table.row(i);
  const auto& b = in.bars;
  const int32_t open = b.open[i], high = b.high[i], low = b.low[i], close = b.close[i];
  const double c = close;
  const double teeth = in.ind.Teeth[i], teethPrev = in.ind.Teeth[i - 1], lips = in.ind.Lips[i];

  int32_t& longExit = row[sigcol::LongExit];
  const auto offerLong = [&longExit](int32_t p) {
    if (p > longExit) longExit = p;
  };
  if (c <= teethPrev) longExit = close;
  if (in.on.fiveBars && fiveBarsOf(in, i, 1)) {
    const int32_t s = checkedPrice(int64_t{b.low[i - 1]} - in.tick);
    if (low <= s) offerLong(open <= s ? open : s);
  }
  if (in.on.opposite)
    if (const auto p = oppositeLongExit(in, prev, i)) offerLong(*p);
  if (in.on.greenLine && (lips > teeth ? c <= lips : c <= teeth)) offerLong(close);
  if (c <= teeth) offerLong(close);

  int32_t& shortExit = row[sigcol::ShortExit];
  const auto offerShort = [&shortExit](int32_t p) {
    if (shortExit == 0 || p < shortExit) shortExit = p;
  };
  if (c >= teethPrev) shortExit = close;
  if (!in.on.shorts) return;
  if (in.on.fiveBars && fiveBarsOf(in, i, -1)) {
    const int32_t s = checkedPrice(int64_t{b.high[i - 1]} + in.tick);
    if (high >= s) offerShort(open >= s ? open : s);
  }
  if (in.on.opposite)
    if (const auto p = oppositeShortExit(in, prev, i)) offerShort(*p);
  if (in.on.greenLine && (lips < teeth ? c >= lips : c >= teeth)) offerShort(close);
  if (c >= teeth) offerShort(close);
}

ExitInputs exitInputs(const EngineInputs& in, const int32_t* row, int i) {
  const auto& b = in.bars;
  const int32_t open = b.open[i], high = b.high[i], low = b.low[i], close = b.close[i];
  const double c = close;
  const double teeth = in.ind.Teeth[i], teethPrev = in.ind.Teeth[i - 1], lips = in.ind.Lips[i];
  ExitInputs r;
  int32_t longExit = row[sigcol::LongExit];
  if (c <= teethPrev) longExit = close;
  if (in.on.fiveBars && fiveBarsOf(in, i, 1)) {
    const int32_t s = checkedPrice(int64_t{b.low[i - 1]} - in.tick);
    if (low <= s) longExit = std::max(longExit, open <= s ? open : s);
  }
  if ((in.on.greenLine && (lips > teeth ? c <= lips : c <= teeth)) || c <= teeth) longExit = std::max(longExit, close);
  r.longExit = longExit;

  int32_t shortExit = row[sigcol::ShortExit];
  if (c >= teethPrev) shortExit = close;
  if (in.on.shorts) {
    if (in.on.fiveBars && fiveBarsOf(in, i, -1)) {
      const int32_t s = checkedPrice(int64_t{b.high[i - 1]} + in.tick);
      const int32_t p = open >= s ? open : s;
      if (high >= s && (shortExit == 0 || p < shortExit)) shortExit = p;
    }
    r.shortClose = (in.on.greenLine && (lips < teeth ? c >= lips : c >= teeth)) || c >= teeth;
  }
  r.shortExit = shortExit;
  return r;
}

void exitRowFrom(const EngineInputs& in, SignalTable& table, int i, const ExitInputs& pre) {
  const int32_t* prev = static_cast<const SignalTable&>(table).row(i - 1);
  int32_t* row = table.row(i);
  const auto& b = in.bars;
  int32_t longExit = pre.longExit;
  if (in.on.opposite)
    if (const auto p = oppositeLongExit(in, prev, i)) longExit = std::max(longExit, *p);
  row[sigcol::LongExit] = longExit;

  int32_t shortExit = pre.shortExit;
  if (in.on.shorts) {
    const auto offerShort = [&shortExit](int32_t p) {
      if (shortExit == 0 || p < shortExit) shortExit = p;
    };
    if (in.on.opposite)
      if (const auto p = oppositeShortExit(in, prev, i)) offerShort(*p);
    // Offering the close a second time changes nothing.
    if (pre.shortClose) offerShort(b.close[i]);
  }
  row[sigcol::ShortExit] = shortExit;
}

}  // namespace hv
