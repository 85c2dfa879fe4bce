#include "signals/entry_stops.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hv {

namespace {

// The walks back bar by bar, in place of the cache's tables.
RouteSwitch<bool> gPlainWalks{false};

// One side of the market seen from its own direction. The sell side negates
// prices and oscillators, so that "above", "rising" and "one tick beyond"
// read as on the buy side and every comparison mirrors exactly (equality
// included). ext(k) is the bar's extreme on the signal's side (High, or
// -Low), other(k) the opposite extreme.
template <bool Buy>
struct View {
  const EngineInputs& in;

  int64_t ext(int k) const { return Buy ? int64_t{in.bars.high[k]} : -int64_t{in.bars.low[k]}; }
  int64_t other(int k) const { return Buy ? int64_t{in.bars.low[k]} : -int64_t{in.bars.high[k]}; }
  double jaw(int k) const { return Buy ? double{in.ind.Jaw[k]} : -double{in.ind.Jaw[k]}; }
  float ao(int k) const { return Buy ? in.ind.AO[k] : -in.ind.AO[k]; }
  float ac(int k) const { return Buy ? in.ind.AC[k] : -in.ind.AC[k]; }
  bool ownFractal(int k) const { return (Buy ? in.ind.FracUp[k] : in.ind.FracDn[k]) == 1; }
  bool otherFractal(int k) const { return (Buy ? in.ind.FracDn[k] : in.ind.FracUp[k]) == 1; }
  // The zone as this side sees it: +1 with the side, -1 against it.
  int zone(int k) const { return Buy ? zoneOf(in, k) : -zoneOf(in, k); }
  // One tick beyond a mirrored price, as the table's (unmirrored) price.
  int32_t stop(int64_t mirrored) const {
    const int64_t s = mirrored + in.tick;
    return checkedPrice(Buy ? s : -s);
  }
  // The mirrored value of a table price.
  int64_t mirror(int32_t price) const { return Buy ? int64_t{price} : -int64_t{price}; }

  const SideWalkTables& walks() const { return Buy ? in.cache.buy : in.cache.sell; }
  bool fractalTables() const { return in.fractals != nullptr && !gPlainWalks.get(); }
  // The latest bar at or before k (from bar 3) with this side's own
  // fractal, with the other one, and with one the skip counts count.
  int prevOwn(int k) const { return Buy ? in.fractals->prevUp(k) : in.fractals->prevDn(k); }
  int prevOther(int k) const { return Buy ? in.fractals->prevDn(k) : in.fractals->prevUp(k); }
  int prevCounted(int k) const {
    return Buy ? std::max(in.fractals->prevUp(k), in.fractals->prevDn(k)) : in.fractals->prevDn(k);
  }
  int nextOwn(int k) const { return Buy ? in.fractals->nextUp(k) : in.fractals->nextDn(k); }
  // The earliest bar after k whose extreme passes bar k's, and whose other
  // extreme falls short of bar k's (n + 1 when none).
  int nextBeyond(int k) const { return (Buy ? in.cache.nextHigher : in.cache.nextLower)(k); }
  int nextOtherShort(int k) const { return (Buy ? in.cache.nextLower : in.cache.nextHigher)(k); }
  // The latest bar before k whose extreme passes bar k's (0 when none).
  int prevBeyond(int k) const { return (Buy ? in.cache.prevHigher : in.cache.prevLower)(k); }
  // True when a bar from first to last has an extreme beyond x.
  bool anyBeyond(int first, int last, int64_t x) const {
    for (int k = first; k <= last; ++k)
      if (ext(k) > x) return true;
    return false;
  }
  // A walk back from ref-1 while no extreme passes bar ref's (limit m).
  int walkNotBeyond(int ref, int m) const {
    const int x = ref - 1;
    return x <= m ? x : std::max(prevBeyond(ref), m);
  }
};

// A walk back from bar x while p(k) holds, never below bar limit + 1: the
// bar where it stops.
template <typename P>
int walkBack(int x, int limit, P p) {
  int k = x;
  while (k > limit && p(k)) --k;
  return k;
}

// The lowest bar s from which the bars are "valid" up to i: for every k in
// s+1..i the extreme does not advance and the oscillator does not fall back.
template <bool Buy, typename Osc>
int validFrom(const View<Buy>& v, int i, Osc osc) {
  int k = i;
  while (k > 1 && v.ext(k) <= v.ext(k - 1) && osc(k) >= osc(k - 1)) --k;
  return k;
}

// Where the searches of the fractal family start: the search with skip
// count s scans down from the bar below the s-th bar counted from i-2 down
// (the buy side counts bars with either fractal, the sell side only bars
// with a down fractal). One scan serves all five searches.
template <bool Buy>
class SkipStarts {
 public:
  SkipStarts(const View<Buy>& v, int i) : v_(v) { start_[0] = i - 2; }
  // The first bar the search with this skip count examines, or 0 when fewer
  // bars than that count are left above bar 3 (the search finds nothing, and
  // neither does one with a larger count).
  int operator()(int skip) {
    while (known_ < skip) {
      int j = start_[known_];
      if (v_.fractalTables()) {
        j = j >= 3 ? v_.prevCounted(j) : j;
        if (j == 0) return 0;
      }
      while (j >= 3 && !(v_.ownFractal(j) || (Buy && v_.otherFractal(j)))) --j;
      if (j < 3) return 0;
      start_[++known_] = j - 1;
    }
    return start_[skip];
  }

 private:
  const View<Buy>& v_;
  int start_[5] = {};
  int known_ = 0;
};

// Where the search below from bar j finds a valid pair, through the run's
// fractal tables and the nearest-bar tables: its own fractal (0 when the
// pair it finds is not valid, or it finds none).
template <bool Buy>
int validPairFrom(const View<Buy>& v, int j) {
  const int u = v.prevOwn(j);
  if (u == 0) return 0;
  const int d = v.prevOther(u);
  if (d == 0) return 0;
  if (v.prevBeyond(u) >= d) return 0;
  if (v.nextOtherShort(d) <= u) return 0;
  return u;
}

// The search below through the tables: each scan and each "any bar beyond"
// check takes constant time, and the moves to a later fractal visit only
// fractal bars.
template <bool Buy>
std::optional<int32_t> fractalSearchByTables(const View<Buy>& v, int i, int j) {
  int u = validPairFrom(v, j);
  if (u == 0) return std::nullopt;
  int32_t s = v.stop(v.ext(u));
  if (v.nextBeyond(u) <= i) return 0;  // taken out
  for (int w = v.nextOwn(u); w <= i - 2; w = v.nextOwn(w)) {
    if (v.ext(w) < v.ext(u)) {
      u = w;
      s = v.stop(v.ext(w));
      if (v.nextBeyond(w) <= i) return 0;
    }
  }
  return s;
}

// The search below through the tables, as the pair it finds: the stop of
// the last fractal it moves to and the earliest bar after any of the
// fractals it stood on whose extreme passes that fractal's (the stop is 0
// from that bar on). Only where no stop can overflow: every stop but the
// last one's is left out.
struct FractalPair {
  int32_t stop;
  int takenAt;
};
template <bool Buy>
std::optional<FractalPair> fractalPairByTables(const View<Buy>& v, int i, int j) {
  int u = validPairFrom(v, j);
  if (u == 0) return std::nullopt;
  int taken = v.nextBeyond(u);
  for (int w = v.nextOwn(u); w <= i - 2; w = v.nextOwn(w)) {
    if (v.ext(w) < v.ext(u)) {
      u = w;
      taken = std::min(taken, v.nextBeyond(w));
    }
  }
  return FractalPair{v.stop(v.ext(u)), taken};
}

// One search of the fractal family, scanning down from bar j. Empty when it
// finds no valid pair; otherwise the stop or 0.
template <bool Buy>
std::optional<int32_t> fractalSearch(const View<Buy>& v, int i, int j) {
  if (v.fractalTables() && j >= 3) return fractalSearchByTables(v, i, j);
  while (j >= 3 && !v.ownFractal(j)) --j;
  if (j < 3) return std::nullopt;
  int u = j;
  while (j >= 3 && !v.otherFractal(j)) --j;
  if (j < 3) return std::nullopt;
  const int d = j;
  // Valid: over bars d..u no extreme passes u's and no other extreme falls
  // short of d's.
  if (v.prevBeyond(u) >= d) return std::nullopt;
  for (int k = d + 1; k <= u; ++k)
    if (v.other(k) < v.other(d)) return std::nullopt;

  int32_t s = v.stop(v.ext(u));
  if (v.anyBeyond(u + 1, i, v.ext(u))) return 0;  // taken out
  for (int w = u + 1; w <= i - 2; ++w) {
    if (v.ownFractal(w) && v.ext(w) < v.ext(u)) {
      u = w;
      s = v.stop(v.ext(w));
      if (v.anyBeyond(w + 1, i, v.ext(w))) return 0;
    }
  }
  return s;
}

template <bool Buy>
int32_t fractalStopOf(const View<Buy>& v, int i) {
  SkipStarts<Buy> starts(v, i);
  // The searches run with skip counts 4 down to 0 and the last one with a
  // valid pair decides. When no stop can overflow, trying them the other
  // way round and stopping at the first valid pair gives the same price.
  if (v.in.cache.stopsFit) {
    for (int skip = 0; skip <= 4; ++skip) {
      const int j = starts(skip);
      if (j == 0) break;
      if (std::optional<int32_t> found = fractalSearch(v, i, j)) return *found;
    }
    return 0;
  }
  int32_t r = 0;
  for (int skip = 4; skip >= 0; --skip)
    if (const int j = starts(skip))
      if (std::optional<int32_t> found = fractalSearch(v, i, j)) r = *found;
  return r;
}

// fractalStopOf on rows one after another (see FractalStopCursor).
// `row`, `found`, `stop` and `takenAt` are the cursor's.
template <bool Buy>
int32_t fractalStopCarried(const View<Buy>& v, int i, int& row, bool& found, int32_t& stop, int& takenAt) {
  if (!v.in.cache.stopsFit || !v.fractalTables()) {
    row = -1;
    return fractalStopOf(v, i);
  }
  // Bar i-2 counted: the searches start elsewhere than for row i-1.
  const bool counted = i - 2 < 3 || v.ownFractal(i - 2) || (Buy && v.otherFractal(i - 2));
  if (row != i - 1 || counted) {
    found = false;
    SkipStarts<Buy> starts(v, i);
    for (int skip = 0; skip <= 4 && !found; ++skip) {
      const int j = starts(skip);
      if (j == 0) break;
      if (j < 3) continue;  // the search from such a bar finds nothing
      if (std::optional<FractalPair> pair = fractalPairByTables(v, i, j)) {
        found = true;
        stop = pair->stop;
        takenAt = pair->takenAt;
      }
    }
  }
  row = i;
  return found && takenAt > i ? stop : 0;
}

// True when a row from first to last (finished rows) holds an active stop
// in `column` whose mirrored price is below `limit`.
template <bool Buy>
bool activeStopBelow(const View<Buy>& v, const SignalTable& table, int column, int first, int last, int64_t limit,
                     StopColumnBlocks* blocks) {
  const auto below = [&](int k) {
    const int32_t cell = table(column, k);
    return cell > 0 && v.mirror(cell) < limit;
  };
  constexpr int kRows = StopColumnBlocks::kRows;
  int k = first;
  if (blocks && !gPlainWalks.get()) {
    for (; k <= last && k % kRows != 0; ++k)
      if (below(k)) return true;
    for (; k + kRows - 1 <= last; k += kRows)
      if (blocks->least(table, column, Buy ? 0 : 1, k / kRows) < limit) return true;
  }
  for (; k <= last; ++k)
    if (below(k)) return true;
  return false;
}

// The part of the balance-line stop that reads no earlier row and no run
// state.
template <bool Buy>
BalanceLineCandidate balanceLineCandidateOf(const View<Buy>& v, int i) {
  BalanceLineCandidate r;
  const int b = gPlainWalks.get() ? walkBack(i, 19, [&](int k) { return v.ext(k - 1) <= v.ext(k); })
                : i <= 19     ? i
                              : std::max(v.walks().notRising(i), 19);
  if (b <= 19) return r;
  int ref = 0;
  const bool beyondJaw = double(v.ext(b)) > v.jaw(b) || double(v.ext(b - 1)) > v.jaw(b - 1);
  if (beyondJaw) {
    if (v.zone(i) != -1) {
      ref = b - 1;
    } else {
      const int c = v.walkNotBeyond(b - 1, 18);
      if (c <= 18) return r;
      // The check of the rows between c and b for a nearer active stop.
      r.checkTo = b - 1;
      ref = c;
    }
  } else {
    const int c = v.walkNotBeyond(b - 1, 18);
    if (c <= 18) return r;
    if (v.zone(i) != -1) {
      ref = c;
    } else {
      // d and e are used even where their walks stopped at the limit.
      const int d = v.walkNotBeyond(c, 17);
      ref = double(v.ext(d)) > v.jaw(d) ? d : v.walkNotBeyond(d, 16);
    }
  }
  const int32_t stop = v.stop(v.ext(ref));
  if (v.ext(i) >= v.mirror(stop)) {
    r.checkTo = 0;
    return r;
  }
  r.stop = stop;
  r.ref = ref;
  return r;
}

template <bool Buy>
std::optional<int32_t> balanceLineStopOf(const View<Buy>& v, const SignalTable& table, int i, int& reachedBar,
                                         StopColumnBlocks* blocks) {
  constexpr Side side = Buy ? Side::Long : Side::Short;
  noteBalanceLineReached(v.in, side, table(Buy ? sigcol::BLPlus : sigcol::BLMinus, i - 1), i, reachedBar);
  if (i <= 7) return std::nullopt;
  return confirmedBalanceLineStop(v.in, table, side, balanceLineCandidateOf(v, i), reachedBar, blocks);
}

// Every rule below fires only from a bar s at or after validFrom (the bars
// after s must be valid), so its walk back ends as soon as no later bar can
// fire. The AO rules compute a stop only when they fire; the AC rules
// compute one at every pattern they meet, which matters only when a stop
// can overflow: their walks then go on as far as the rules say.
template <bool Buy>
int32_t aoStopOf(const View<Buy>& v, int i) {
  const auto ao = [&v](int k) { return v.ao(k); };
  const bool plain = gPlainWalks.get();
  const SideWalkTables& t = v.walks();
  const int valid = plain ? validFrom(v, i, ao) : t.aoValidFrom(i);
  // Every rule gives the same stop, one tick beyond bar i's extreme; the
  // tables know where rules 1 and 3 fire.
  bool fires = !plain && t.aoSaucerOrCross(i);
  // Rule 1: a saucer on the side of the zero line. It fires at the latest
  // saucer when every bar from there to i has three bars on the side.
  if (plain && i >= (Buy ? 37 : 38)) {
    for (int s = i; s >= 37; --s) {
      if (!(ao(s) > 0 && ao(s - 1) > 0 && ao(s - 2) > 0)) break;
      if (ao(s - 1) < ao(s) && ao(s - 1) < ao(s - 2)) {
        fires = s >= valid;
        break;
      }
      if (s <= valid) break;
    }
  }
  // Rule 2: two troughs across from the zero line, the later one shallower.
  if (!fires && i > 36 && ao(i) < 0 && ao(i - 1) < 0 && ao(i - 2) < 0) {
    int w = 0;
    int p = i - 1;
    while (true) {
      p = i - w - 1;
      if ((ao(p) >= ao(p + 1) || ao(p) >= ao(p - 1)) && i - w != 3 && ao(i - w) < 0 && p >= valid) {
        ++w;
      } else {
        break;
      }
    }
    if (p + 1 >= valid && ao(p + 1) < 0 && ao(p) < ao(p + 1) && ao(p) < ao(p - 1)) {
      int q = p - 2;
      bool peak = false;
      while (true) {
        if (q <= 0 || ao(q) >= 0) break;
        if (ao(q) < ao(q + 1)) {
          peak = true;
          break;
        }
        --q;
      }
      if (peak) {
        int x = q - 1;
        while (!(x <= 0 || ao(x) >= 0 || ao(x) > ao(x + 1))) --x;
        const int t = x + 1;
        // Compared as whole fixed-point units, halves to the even one.
        fires = std::nearbyint(double(ao(t))) < std::nearbyint(double(ao(p)));
      }
    }
  }
  // Rule 3: the zero-line cross. Walking back from i over bars not below
  // zero, it can only fire at the bar after the latest one below zero.
  if (plain && !fires && i > 35) {
    int z = i;
    const int lowest = std::max(valid - 1, 1);
    while (z >= lowest && !(ao(z) < 0)) --z;
    fires = z >= lowest && z < i && ao(z + 1) > 0;
  }
  return fires ? v.stop(v.ext(i)) : 0;
}

template <bool Buy>
std::optional<int32_t> acStopOf(const View<Buy>& v, int i) {
  const auto ac = [&v](int k) { return v.ac(k); };
  const bool shortWalks = v.in.cache.stopsFit;
  const SideWalkTables& t = v.walks();
  if (!gPlainWalks.get()) {
    // Each rule fires at its latest pattern when its walk back from i
    // reaches it: the walk ends at the valid bar, at the rule's lowest bar,
    // and at the latest bar on the wrong side of the zero line. Without
    // short walks a pattern before the valid bar can still raise an
    // overflow, so those runs take the walks below.
    if (shortWalks) {
      if (t.acFiresAt(i)) return v.stop(v.ext(i));
      return std::nullopt;
    }
  }
  const int valid = gPlainWalks.get() ? validFrom(v, i, ac) : t.acValidFrom(i);
  bool found = false;
  int32_t r = 0;
  // Rule 1: three bars turning against the zero line.
  if (i > 47) {
    for (int s = i;; --s) {
      if (ac(s) < 0 && ac(s - 3) < ac(s - 2) && ac(s - 2) < ac(s - 1) && ac(s - 1) < ac(s) &&
          ac(s - 4) > ac(s - 3)) {
        r = v.stop(v.ext(i));
        found = s >= valid;
      }
      if (!(s - 4 > 4 && !found && ac(s) < 0) || (shortWalks && s <= valid)) break;
    }
  }
  // Rule 2: two bars turning on the side of the zero line.
  if (!found && i > (Buy ? 42 : 41)) {
    for (int s = i;; --s) {
      if (ac(s - 2) > 0 && ac(s - 3) > ac(s - 2) && ac(s - 1) > ac(s - 2) && ac(s) > ac(s - 1) && s >= valid) {
        r = v.stop(v.ext(i));
        found = true;
        break;
      }
      if (!(s - 3 > 2 && ac(s) >= 0) || s <= valid) break;
    }
  }
  // Rule 3: turning through the zero line.
  if (!found && i > 42) {
    for (int s = i;; --s) {
      bool held = ac(s) > 0 && ac(s - 1) <= 0 && ac(s - 2) < ac(s - 1) && ac(s - 3) > ac(s - 2);
      if (!held) held = ac(s) > 0 && ac(s - 1) > 0 && ac(s - 1) < ac(s) && ac(s - 2) < 0 && ac(s - 3) > ac(s - 2);
      if (held) {
        r = v.stop(v.ext(i));
        found = s >= valid;
      }
      if (!(s - 3 > 2 && !found && ac(s) >= 0) || (shortWalks && s <= valid)) break;
    }
  }
  if (!found) return std::nullopt;
  return r;
}

}  // namespace

RouteSwitch<bool>& plainWalks() { return gPlainWalks; }

int32_t fractalStop(const EngineInputs& in, Side side, int i) {
  return side == Side::Long ? fractalStopOf(View<true>{in}, i) : fractalStopOf(View<false>{in}, i);
}

std::optional<int32_t> balanceLineStop(const EngineInputs& in, const SignalTable& table, Side side, int i,
                                       int& reachedBar, StopColumnBlocks* blocks) {
  return side == Side::Long ? balanceLineStopOf(View<true>{in}, table, i, reachedBar, blocks)
                            : balanceLineStopOf(View<false>{in}, table, i, reachedBar, blocks);
}

int32_t FractalStopCursor::operator()(const EngineInputs& in, Side side, int i) {
  return side == Side::Long ? fractalStopCarried(View<true>{in}, i, row_, found_, stop_, takenAt_)
                            : fractalStopCarried(View<false>{in}, i, row_, found_, stop_, takenAt_);
}

BalanceLineCandidate balanceLineCandidate(const EngineInputs& in, Side side, int i) {
  return side == Side::Long ? balanceLineCandidateOf(View<true>{in}, i) : balanceLineCandidateOf(View<false>{in}, i);
}

void balanceLineStopsFrom(const EngineInputs& in, SignalTable& table, int i, const BalanceLineCandidate* cand,
                          RunState& run, StopColumnBlocks* blocks) {
  const int32_t* prev = static_cast<const SignalTable&>(table).row(i - 1);
  balanceLineStopsFrom(in, table, prev, table.row(i), i, cand, run, blocks);
}

bool nearerActiveStop(const EngineInputs& in, const SignalTable& table, Side side, const BalanceLineCandidate& cand,
                      StopColumnBlocks* blocks) {
  if (side == Side::Long) {
    const View<true> v{in};
    return activeStopBelow(v, table, sigcol::BLPlus, cand.ref + 1, cand.checkTo, v.mirror(cand.stop), blocks);
  }
  const View<false> v{in};
  return activeStopBelow(v, table, sigcol::BLMinus, cand.ref + 1, cand.checkTo, v.mirror(cand.stop), blocks);
}

int64_t StopColumnBlocks::least(const SignalTable& table, int column, int s, int block) {
  const size_t b = static_cast<size_t>(block);
  if (known_[s].size() <= b) {
    known_[s].resize(std::max(b + 1, known_[s].size() * 2), 0);
    least_[s].resize(known_[s].size());
  }
  if (!known_[s][b]) {
    int64_t least = std::numeric_limits<int64_t>::max();
    for (int k = block * kRows; k < (block + 1) * kRows; ++k) {
      const int32_t cell = table(column, k);
      if (cell > 0) least = std::min(least, s == 0 ? int64_t{cell} : -int64_t{cell});
    }
    least_[s][b] = least;
    known_[s][b] = 1;
  }
  return least_[s][b];
}

int32_t aoStop(const EngineInputs& in, Side side, int i) {
  return side == Side::Long ? aoStopOf(View<true>{in}, i) : aoStopOf(View<false>{in}, i);
}

std::optional<int32_t> acStop(const EngineInputs& in, Side side, int i) {
  return side == Side::Long ? acStopOf(View<true>{in}, i) : acStopOf(View<false>{in}, i);
}

}  // namespace hv
