/*
 * Gathers the exit prices of bar i into one long and one short cell, the long cell keeping the
 * highest offer and the short cell the lowest. exitRow does this in a single pass; exitInputs
 * followed by exitRowFrom does it in two, with the opposite-direction offers, which need the stops
 * of row i-1, left to the second. The rules are written out in both routes, so a change to one has
 * to be made in the other or their cells differ.
 */
#include "signals/exits.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace hv {

namespace {

// True when bars i-5..i-1 all have the zone.
bool fiveBarsOf(const EngineInputs& in, int i, int zone) {
  // Bar i itself does not count; at i = 6 the walk reads bars 1..5.
  bool all = true;
  for (int j = i - 5; j <= i - 1; ++j) all &= zoneOf(in, j) == zone;
  return all;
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
  // Assigns rather than offers, replacing what the cell held, so it must precede the offers, which
  // can only raise it.
  if (c <= teethPrev) longExit = close;
  if (in.on.fiveBars && fiveBarsOf(in, i, 1)) {
    const int32_t s = checkedPrice(int64_t{b.low[i - 1]} - in.tick);
    // With s = 99 and a low of 94, an open of 95 offers 95 and an open of 101 offers 99.
    if (low <= s) offerLong(open <= s ? open : s);
  }
  if (in.on.opposite)
    if (const auto p = oppositeLongExit(in, prev, i)) offerLong(*p);
  if (in.on.greenLine && (lips > teeth ? c <= lips : c <= teeth)) offerLong(close);
  if (c <= teeth) offerLong(close);

  int32_t& shortExit = row[sigcol::ShortExit];
  const auto offerShort = [&shortExit](int32_t p) {
    // 0 stands for no exit yet; a plain minimum would never leave it.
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
  // Worked out without branches: which line the green-line exit compares
  // with, then the comparisons.
  const double longLine = lips > teeth ? lips : teeth;
  // With lips 105 and teeth 100, a close of 103 exits only with the green-line switch on, a close
  // of 99 either way.
  if ((in.on.greenLine & (c <= longLine)) | (c <= teeth)) longExit = std::max(longExit, close);
  r.longExit = longExit;

  int32_t shortExit = row[sigcol::ShortExit];
  if (c >= teethPrev) shortExit = close;
  if (in.on.shorts) {
    if (in.on.fiveBars && fiveBarsOf(in, i, -1)) {
      const int32_t s = checkedPrice(int64_t{b.high[i - 1]} + in.tick);
      const int32_t p = open >= s ? open : s;
      if (high >= s && (shortExit == 0 || p < shortExit)) shortExit = p;
    }
    const double shortLine = lips < teeth ? lips : teeth;
    // Kept as a flag because exitRowFrom offers the close after the opposite-direction price, as
    // exitRow does.
    r.shortClose = (in.on.greenLine & (c >= shortLine)) | (c >= teeth);
  }
  r.shortExit = shortExit;
  return r;
}

void exitRowFrom(const EngineInputs& in, SignalTable& table, int i, const ExitInputs& pre) {
  const int32_t* prev = static_cast<const SignalTable&>(table).row(i - 1);
  exitRowFrom(in, prev, table.row(i), i, pre);
}

}  // namespace hv
