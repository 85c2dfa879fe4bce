#include "paint/price_pane.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

#include "base/parallel_parts.h"
#include "base/variant.h"
#include "chart/chart_document.h"
#include "chart/ppv.h"
#include "paint/paint_pass.h"
#include "paint/pixel_columns.h"
#include "paint/signal_ladder.h"
#include "platform/surface.h"

namespace hv {

namespace {

constexpr const char* kSymbolFont = "Wingdings";

Colour colourItem(const PPV& ppv, int item) { return static_cast<Colour>(ppvColour(ppv[item])); }

void setVerticalScale(Surface& pane, double top, double height) {
  pane.setScaleTop(top);
  pane.setScaleHeight(height);
}

// The visible bars, checked once against every array a loop reads.
struct BarRange {
  int32_t first, last;
};

BarRange visibleBars(const ChartDocument& doc) {
  const PPV& ppv = doc.ppv;
  const BarRange r{CLng(ppv[ppv::FirstVisibleBar]), CLng(ppv[ppv::LastVisibleBar])};
  if (r.first <= r.last && (r.first < 1 || r.last > doc.NumBars())) raise(err::SubscriptOutOfRange);
  return r;
}

bool drawBars(PaintPass& pass, Surface& pane, const ChartDocument& doc, BarRange r, int32_t format) {
  const PriceSeries& s = doc.series;
  const BarColourReader barColours(doc.barColours);
  const InkPolicy& ink = pass.ink();
  // A bar's colour, or black on a page printed without colour.
  auto colours = [&](int32_t i) { return ink.settingInk(barColours[i]); };
  if (format == 1) {
    const int32_t start = r.first == 1 ? 3 : r.first + 1;
    for (int32_t i = start; i <= r.last; ++i) {
      pane.setForeColor(colours(i));
      pane.Line(i - 1, s.close[i - 1], i, s.close[i]);
      if (!pass.step()) return false;
    }
  } else if (format == 2) {
    for (int32_t i = r.first; i <= r.last; ++i) {
      pane.setForeColor(colours(i));
      pane.Line(i - 0.35, s.open[i], i, s.open[i]);
      pane.Line(i + 0.35, s.close[i], i, s.close[i]);
      pane.Line(i, s.high[i], i, s.low[i]);
      if (!pass.step()) return false;
    }
  } else if (format == 3) {
    for (int32_t i = r.first; i <= r.last; ++i) {
      pane.setForeColor(colours(i));
      const int32_t o = s.open[i], c = s.close[i];
      if (o < c && o != 0) {
        pane.Line(i, s.high[i], i, c);
        pane.Line(i, o, i, s.low[i]);
        pane.Line(i - 0.2, o, i + 0.2, c, std::nullopt, LineKind::Box);
      } else {
        pane.Line(i, s.high[i], i, s.low[i]);
        if (o > 0) pane.Line(i - 0.2, o, i + 0.2, c, std::nullopt, LineKind::FilledBox);
      }
      if (!pass.step()) return false;
    }
  }
  return true;
}

bool drawBalanceLines(PaintPass& pass, Surface& pane, const ChartDocument& doc, BarRange r) {
  for (const BalanceLineDraw& line : balanceLinesToDraw(doc, r.first, r.last)) {
    pane.setForeColor(pass.ink().settingInk(line.colour));
    const std::vector<float>& v = *line.values;
    for (int64_t i = line.a + 1; i <= line.b; ++i) {
      pane.Line(static_cast<double>(i - 1), v[static_cast<size_t>(i - 1)], static_cast<double>(i),
                v[static_cast<size_t>(i)]);
      if (!pass.step()) return false;
    }
  }
  return true;
}

RouteSwitch<bool> gMarkGroups{true};
// Views with at least this many rows of fill and exit marks, or bars of
// fractals, have their marks drawn in columns of the pane at once, where the
// surface can.
RouteSwitch<int64_t> gMarksInColumnsFrom{16384};

// The marks a part of a pane's columns draws, a batch at a time: part `part`
// of `parts` of a pane `width` pixels wide, the first and last reaching past
// its edges.
class ColumnBatch {
 public:
  ColumnBatch(const Surface::MarkColumns& mc, int part, int parts, int width)
      : mc_(mc),
        c0_(part == 0 ? INT32_MIN / 2 : static_cast<int>(int64_t{width} * part / parts)),
        c1_(part == parts - 1 ? INT32_MAX / 2 : static_cast<int>(int64_t{width} * (part + 1) / parts)) {}
  ~ColumnBatch() { flush(); }
  ColumnBatch(const ColumnBatch&) = delete;
  ColumnBatch& operator=(const ColumnBatch&) = delete;
  int c0() const { return c0_; }
  int c1() const { return c1_; }
  // Whether a mark at a position in column c may reach the part's columns
  // from before them, and from after them (a column either side to spare:
  // a text's place is rounded to a single).
  bool before(int c) const { return c + mc_.reachRight() + 2 < c0_; }
  bool after(int c) const { return c + mc_.reachLeft() - 2 >= c1_; }
  void add(const Surface::MarkAt& m) {
    marks_[held_++] = m;
    if (held_ == kBatch) flush();
  }

 private:
  void flush() {
    mc_.draw({marks_, held_}, c0_, c1_);
    held_ = 0;
  }
  static constexpr size_t kBatch = 256;
  const Surface::MarkColumns& mc_;
  int c0_, c1_;
  Surface::MarkAt marks_[kBatch];
  size_t held_ = 0;
};

// Fractal marks are picked a stretch of bars at a time.
constexpr int64_t kStretch = 512;
// Ranges of this many bars or more have their marks picked in parts at once
// (base/parallel_parts.h), this many stretches to a part.
constexpr int64_t kMarksInPartsFrom = 4096;
constexpr int64_t kStretchesPerPart = 16;

// Marks printed a group at a time (Surface::PrintEach), one counted step
// each: a group ends with the step that yields, so the yields come after
// the same marks as when each is printed and counted on its own. Marks are
// added one at a time, or written a stretch at a time where free() points.
class MarkGroup {
 public:
  // Room for the marks of a stretch (two a bar at most, and the eight that
  // four bars' writes may reach) after those of an unfinished group.
  static constexpr size_t kFree = 2 * kStretch + 8;

  MarkGroup(PaintPass& pass, Surface& pane) : pass_(pass), pane_(pane) {}
  // False when the painter must return.
  bool add(const Surface::TextAt& text) {
    if (!gMarkGroups.get()) {
      pane_.setCurrentX(text.x);
      pane_.setCurrentY(text.y);
      pane_.setForeColor(text.colour);
      pane_.Print(text.text);
      return pass_.step();
    }
    texts_[size_++] = text;
    return size_ < room() || handOver();
  }
  // Where the next marks may be written: kFree of them.
  Surface::TextAt* free() { return texts_ + size_; }
  // n marks were written at free(): the groups they complete are printed.
  bool added(size_t n) {
    size_ += n;
    return handOver();
  }
  // Prints and counts the marks held.
  bool print() {
    if (!handOver()) return false;
    const size_t n = size_;
    if (n == 0) return true;
    size_ = 0;
    pane_.PrintEach({texts_, n});
    return pass_.steps(static_cast<int64_t>(n));
  }

 private:
  static constexpr size_t kGroup = 26;  // the most steps between two yields
  // The steps up to and including the next one that yields.
  size_t room() const { return static_cast<size_t>(std::clamp(26 - pass_.view().DoEventsCounter, 1, 26)); }
  // Prints the complete groups held and keeps the rest (fewer than a group).
  bool handOver() {
    size_t from = 0;
    for (size_t n = room(); size_ - from >= n; n = room()) {
      pane_.PrintEach({texts_ + from, n});
      from += n;
      if (!pass_.steps(static_cast<int64_t>(n))) return false;
    }
    if (from > 0) {
      std::copy(texts_ + from, texts_ + size_, texts_);
      size_ -= from;
    }
    return true;
  }

  PaintPass& pass_;
  Surface& pane_;
  Surface::TextAt texts_[kGroup + kFree];
  size_t size_ = 0;
};

// The marks of four bars in drawing order, by mask (bit 2j an up mark of
// bar j, bit 2j + 1 a down mark): code 2j or 2j + 1 for each.
struct MarksOfFour {
  uint8_t count = 0;
  std::array<uint8_t, 8> code{};
};
constexpr std::array<MarksOfFour, 256> kMarksOfFour = [] {
  std::array<MarksOfFour, 256> table{};
  for (int mask = 0; mask < 256; ++mask) {
    for (int bit = 0; bit < 8; ++bit) {
      if ((mask >> bit & 1) != 0) table[static_cast<size_t>(mask)].code[table[static_cast<size_t>(mask)].count++] = static_cast<uint8_t>(bit);
    }
  }
  return table;
}();
// Bits 0-3 spread to the even bits 0, 2, 4, 6.
constexpr std::array<uint8_t, 16> kSpread = {0, 1, 4, 5, 16, 17, 20, 21, 64, 65, 68, 69, 80, 81, 84, 85};

#if defined(__GNUC__) && defined(__x86_64__)
#define HV_WIDE_MARKS 1
// Picks the marks of bars k.. eight at a time (as the four-bar step below
// does, twice) up to a stretch's end, on processors that have the wider
// registers, asking the memory for the bars' highs and lows meanwhile.
// Answers the first bar not taken.
__attribute__((target("avx2"))) int64_t pickMarksWide(const int32_t* upFlags, const int32_t* downFlags,
                                                      const int32_t* high, const int32_t* low, int64_t k,
                                                      int64_t end, uint32_t* picked, size_t& n) {
  const __m256i zero = _mm256_setzero_si256();
  for (; k + 8 <= end; k += 8) {
    _mm_prefetch(reinterpret_cast<const char*>(high + k), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(low + k), _MM_HINT_T0);
    // Bit j of each mask: bar k + j has that mark.
    const __m256i noUp = _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(upFlags + k)), zero);
    const __m256i noDown = _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(downFlags + k)), zero);
    const int up = ~_mm256_movemask_ps(_mm256_castsi256_ps(noUp)) & 0xFF;
    const int down = ~_mm256_movemask_ps(_mm256_castsi256_ps(noDown)) & 0xFF;
    for (int half = 0; half < 2; ++half) {
      const int mask = kSpread[static_cast<size_t>(up >> 4 * half & 15)] | kSpread[static_cast<size_t>(down >> 4 * half & 15)] << 1;
      const MarksOfFour& m = kMarksOfFour[static_cast<size_t>(mask)];
      const __m256i codes = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(m.code.data())));
      const __m256i base = _mm256_set1_epi32(static_cast<int32_t>(2 * (k + 4 * half)));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(picked + n), _mm256_add_epi32(codes, base));
      n += m.count;
    }
  }
  return k;
}
const bool kWideMarks = __builtin_cpu_supports("avx2");
#endif

// The marks of bars i..end - 1 (at most a stretch) in drawing order, as
// codes: an up mark of bar k as 2k, a down mark as 2k + 1, written to
// picked (room for kFree); answers how many. Marks stand at about one bar in
// four, at random, so the bars are taken without a branch per bar.
size_t pickMarks(const int32_t* upFlags, const int32_t* downFlags, const int32_t* const from[2], int64_t i,
                 int64_t end, uint32_t* picked) {
  size_t n = 0;
  int64_t k = i;
#if defined(__SSE2__)
  // Four bars at a time: their flags as a mask, bit 2j for an up mark of
  // bar j and 2j + 1 for a down mark, and the marks in order from a table.
#ifdef HV_WIDE_MARKS
  if (kWideMarks) k = pickMarksWide(upFlags, downFlags, from[0], from[1], k, end, picked, n);
#endif
  const __m128i zero = _mm_setzero_si128();
  auto marked = [&](const int32_t* p) {
    const __m128i none = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), zero);
    return ~_mm_movemask_ps(_mm_castsi128_ps(none)) & 15;
  };
  for (; k + 4 <= end; k += 4) {
    // The marks read the highs and lows of the stretch next.
    _mm_prefetch(reinterpret_cast<const char*>(from[0] + k), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(from[1] + k), _MM_HINT_T0);
    const int mask = kSpread[static_cast<size_t>(marked(upFlags + k))] | kSpread[static_cast<size_t>(marked(downFlags + k))] << 1;
    const MarksOfFour& m = kMarksOfFour[static_cast<size_t>(mask)];
    const auto base = static_cast<uint32_t>(2 * k);
    for (int e = 0; e < 8; ++e) picked[n + static_cast<size_t>(e)] = base + m.code[e];
    n += m.count;
  }
#endif
  for (; k < end; ++k) {
    picked[n] = static_cast<uint32_t>(2 * k);
    n += upFlags[k] != 0;
    picked[n] = static_cast<uint32_t>(2 * k + 1);
    n += downFlags[k] != 0;
  }
  return n;
}

bool drawFractals(PaintPass& pass, Surface& pane, const ChartDocument& doc, BarRange r, double markerFontSize) {
  const PPV& ppv = doc.ppv;
  const IndicatorSeries& ind = doc.indicators;
  const PriceSeries& s = doc.series;
  // (Paper keeps the pane's pen: the balance lines follow the marks there.)
  if (!pass.ink().paper) pane.setDrawWidth(3);
  pane.setFontTransparent(true);
  const std::string saved = pane.FontName();
  setFontNameIgnoringFailure(pane, kSymbolFont);
  pane.setFontSize(markerFontSize);
  const float halfWidth = pane.TextWidth(kGlyphFractalUp) / 2;
  const float height = pane.TextHeight(kGlyphFractalUp);
  const Colour up = pass.ink().settingInk(colourItem(ppv, ppv::PPVOVFractUPColor));
  const Colour down = pass.ink().settingInk(colourItem(ppv, ppv::PPVOVFractDNColor));
  // The marks go to the surface in groups that end where the yield rhythm
  // yields, so the pane shows the same marks at every yield.
  MarkGroup group(pass, pane);
  auto upMark = [&](int32_t i) {
    return group.add({i - halfWidth, static_cast<double>(s.high[i]) - height, up, kGlyphFractalUp});
  };
  auto downMark = [&](int32_t i) { return group.add({i - halfWidth, static_cast<double>(s.low[i]), down, kGlyphFractalDown}); };
  // Fractals are judged up to the last visible bar when the range changes;
  // a bar past the flags computed so far has none.
  const int32_t* upFlags = ind.FracUp.data();
  const int32_t* downFlags = ind.FracDn.data();
  const int64_t bothEnd = std::min<int64_t>({int64_t{r.last} + 1, static_cast<int64_t>(ind.FracUp.size()),
                                             static_cast<int64_t>(ind.FracDn.size())});
  // The bars with a mark are picked a stretch at a time (pickMarks), then
  // the stretch's marks are written, each from its kind's table.
  const int32_t* from[2] = {s.high.data(), s.low.data()};
  const double lift[2] = {height, 0.0};
  const Colour colours[2] = {up, down};
  const std::string_view glyphs[2] = {kGlyphFractalUp, kGlyphFractalDown};
  const int64_t firstBar = r.first + 1;
  uint32_t pickedHere[MarkGroup::kFree];
  // A picked mark (its code as pickMarks gives it) at its price, as upMark
  // and downMark place it.
  const auto place = [&](uint32_t code, int32_t price) -> Surface::TextAt {
    const uint32_t kind = code & 1;
    return {static_cast<int32_t>(code >> 1) - halfWidth, static_cast<double>(price) - lift[kind], colours[kind],
            glyphs[kind]};
  };
  // Long views have their marks drawn in columns of the pane at once where
  // the surface can, all up to the bar of the last mark, whose marks the
  // groups below then print: the pane is left as they leave it, and the
  // marks are counted once drawn.
  int64_t lastMarked = bothEnd - 1;
  while (lastMarked >= firstBar && upFlags[lastMarked] == 0 && downFlags[lastMarked] == 0) --lastMarked;
  std::unique_ptr<Surface::MarkColumns> columns;
  int64_t groupsFrom = firstBar;
  if (gMarkGroups.get() && lastMarked - firstBar >= std::max<int64_t>(gMarksInColumnsFrom.get(), 1) &&
      partThreads() > 1) {
    const Surface::TextAt kinds[] = {{0, 0, up, kGlyphFractalUp}, {0, 0, down, kGlyphFractalDown}};
    columns = pane.markColumns(kinds, false);
  }
  if (columns) {
    const Surface::MarkColumns& mc = *columns;
    const int width = pane.WidthPixels();
    const int parts = 2 * partThreads();
    // The first bar from `start` (up to lastMarked) whose mark's column c
    // answers false to beforePart(c).
    const auto firstBarFrom = [&](int64_t start, auto&& beforePart) {
      int64_t lo = start, hi = lastMarked;
      while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (beforePart(mc.column(static_cast<double>(mid) - halfWidth))) lo = mid + 1;
        else hi = mid;
      }
      return lo;
    };
    std::vector<int64_t> counted(static_cast<size_t>(parts), 0);
    runParts(parts, [&](int part) {
      // The bars whose marks stand in the part's columns (its own, to count)
      // and the bars whose marks reach them.
      ColumnBatch batch(mc, part, parts, width);
      const int64_t ownFrom = firstBarFrom(firstBar, [&](int c) { return c < batch.c0(); });
      const int64_t ownTo = firstBarFrom(ownFrom, [&](int c) { return c < batch.c1(); });
      const int64_t reachFrom = firstBarFrom(firstBar, [&](int c) { return batch.before(c); });
      const int64_t reachTo = firstBarFrom(reachFrom, [&](int c) { return !batch.after(c); });
      uint32_t picked[MarkGroup::kFree];
      int64_t own = 0;
      for (int64_t k = reachFrom; k < reachTo; k += kStretch) {
        const size_t n = pickMarks(upFlags, downFlags, from, k, std::min(reachTo, k + kStretch), picked);
        for (size_t m = 0; m < n; ++m) {
          const int64_t bar = picked[m] >> 1;
          own += bar >= ownFrom && bar < ownTo;
          batch.add({0, 0, place(picked[m], from[picked[m] & 1][bar])});
        }
      }
      counted[static_cast<size_t>(part)] = own;
    });
    columns.reset();
    int64_t drawn = 0;
    for (int64_t n : counted) drawn += n;
    if (!pass.steps(drawn)) return false;
    groupsFrom = lastMarked;
  }
  // Long ranges have their marks picked in parts beside the writing, a
  // run of stretches to a part, each stretch's marks after the one before.
  const int64_t stretches = bothEnd > groupsFrom ? (bothEnd - groupsFrom + kStretch - 1) / kStretch : 0;
  // A part's marks: each one's code (as pickMarks gives it) and the price
  // it is placed at, read there rather than here.
  struct Picked {
    uint32_t code;
    int32_t price;
  };
  std::vector<std::vector<Picked>> partMarks;
  std::vector<uint32_t> stretchEnds;
  int64_t perPart = 0;
  std::optional<PartsBeside> beside;
  if (gMarkGroups.get() && bothEnd - groupsFrom >= kMarksInPartsFrom) {
    perPart = kStretchesPerPart;
    const int64_t parts = (stretches + perPart - 1) / perPart;
    partMarks.resize(static_cast<size_t>(parts));
    stretchEnds.resize(static_cast<size_t>(stretches));
    beside.emplace(static_cast<int>(parts), [&, perPart](int part) {
      std::vector<Picked>& marks = partMarks[static_cast<size_t>(part)];
      uint32_t picked[MarkGroup::kFree];
      for (int64_t t = part * perPart; t < std::min(stretches, (part + 1) * perPart); ++t) {
        const int64_t i = groupsFrom + t * kStretch;
        const size_t n = pickMarks(upFlags, downFlags, from, i, std::min(bothEnd, i + kStretch), picked);
        for (size_t m = 0; m < n; ++m) marks.push_back({picked[m], from[picked[m] & 1][picked[m] >> 1]});
        stretchEnds[static_cast<size_t>(t)] = static_cast<uint32_t>(marks.size());
      }
    });
  }
  int64_t i = groupsFrom;
  for (int64_t t = 0; gMarkGroups.get() && i < bothEnd; ++t) {
    const int64_t end = std::min(bothEnd, i + kStretch);
    Surface::TextAt* out = group.free();
    size_t n;
    if (perPart > 0) {
      beside->await(static_cast<int>(t / perPart));
      const std::vector<Picked>& marks = partMarks[static_cast<size_t>(t / perPart)];
      const uint32_t begin = t % perPart == 0 ? 0 : stretchEnds[static_cast<size_t>(t - 1)];
      n = stretchEnds[static_cast<size_t>(t)] - begin;
      for (size_t m = 0; m < n; ++m) out[m] = place(marks[begin + m].code, marks[begin + m].price);
    } else {
      n = pickMarks(upFlags, downFlags, from, i, end, pickedHere);
      for (size_t m = 0; m < n; ++m) out[m] = place(pickedHere[m], from[pickedHere[m] & 1][pickedHere[m] >> 1]);
    }
    if (!group.added(n)) return false;
    i = end;
  }
  auto flag = [](const std::vector<int32_t>& v, int64_t k) { return static_cast<size_t>(k) < v.size() && v[static_cast<size_t>(k)] != 0; };
  for (; i <= r.last; ++i) {
    if (flag(ind.FracUp, i) && !upMark(static_cast<int32_t>(i))) return false;
    if (flag(ind.FracDn, i) && !downMark(static_cast<int32_t>(i))) return false;
  }
  if (!group.print()) return false;
  pane.setFontSize(CSng(ppv[ppv::RightScaleFontSize]));
  setFontNameIgnoringFailure(pane, saved);
  return true;
}

bool rowHasMarks(const int32_t* row) {
  int32_t any = 0;
  for (int c = sigcol::FPlusFill; c <= sigcol::ZonePlusEntry; ++c) any |= static_cast<int32_t>(row[c] > 0);
  for (int c = sigcol::FMinusFill; c <= sigcol::ShortExit; ++c) any |= static_cast<int32_t>(row[c] > 0);
  return any != 0;
}

RouteSwitch<bool> gMarkedRowsKept{true};

// The bars of the table whose rows hold a mark, kept by the view for as long
// as the table's cells stay as they were: a pane shows a few hundred marks
// among a million rows, and scanning every row on every redraw costs more
// than all the rest of the pane.
const std::vector<int32_t>& markedRows(ChartView& view, const SignalTable& table) {
  if (gMarkedRowsKept.get() && view.hitRowsStamp == table.stamp()) return view.hitRows;
  view.hitRows.clear();
  for (int32_t i = 1; i <= table.numBars(); ++i)
    if (rowHasMarks(table.row(i))) view.hitRows.push_back(i);
  view.hitRowsStamp = table.stamp();
  return view.hitRows;
}

void drawHits(PaintPass& pass, Surface& pane, const ChartDocument& doc, BarRange r, double markerFontSize) {
  ChartView& view = pass.view();
  const InkPolicy& ink = pass.ink();
  const PPV& ppv = doc.ppv;
  pane.setDrawWidth(view.BarWidthClass);
  pane.setFontTransparent(true);
  pane.SetBkMode(BkTransparent);
  const std::string saved = pane.FontName();
  setFontNameIgnoringFailure(pane, kSymbolFont);
  pane.setFontSize(ink.hitGlyphFactor * markerFontSize);
  const float entryLift = 0.65f * pane.TextHeight(kGlyphLongEntry);
  const float exitLift = pane.TextHeight(kGlyphExit) / 2;
  // (A page printed without colour reads no colour setting.)
  auto inkOf = [&](int item) { return ink.colour ? colourItem(ppv, item) : Colour{0}; };
  const Colour longEntry = inkOf(ppv::PPVOVHitsLEntryCol), shortEntry = inkOf(ppv::PPVOVHitsSEntryCol);
  const Colour longExit = inkOf(ppv::PPVOVHitsLExitCol), shortExit = inkOf(ppv::PPVOVHitsSExitCol);
  // The marks of row i, each handed to add(mark).
  const auto marksOf = [&](int32_t i, auto&& add) {
    const int32_t* row = doc.signalTable.row(i);
    auto mark = [&](int32_t v, Colour colour, double y, const char* glyph) {
      add(Surface::MarkAt{static_cast<double>(i), static_cast<double>(v), {static_cast<double>(i), y, colour, glyph}});
    };
    for (int c = 10; c <= 14; ++c) {
      if (row[c] > 0) mark(row[c], longEntry, row[c] - static_cast<double>(entryLift), kGlyphLongEntry);
    }
    for (int c = 17; c <= 21; ++c) {
      if (row[c] > 0) mark(row[c], shortEntry, row[c], kGlyphShortEntry);
    }
    if (row[22] > 0) mark(row[22], longExit, row[22] - static_cast<double>(exitLift), kGlyphExit);
    if (row[23] > 0) mark(row[23], shortExit, row[23] - static_cast<double>(exitLift), kGlyphExit);
  };
  // The marks go to the surface a batch at a time (nothing else is drawn
  // between them, and the pass does not yield here).
  constexpr size_t kBatch = 256;
  Surface::MarkAt batch[kBatch];
  size_t held = 0;
  auto flush = [&] {
    pane.PSetAndPrintEach({batch, held});
    held = 0;
  };
  auto mark = [&](const Surface::MarkAt& m) {
    if (!gMarkGroups.get()) {
      pane.setForeColor(m.text.colour);
      pane.PSet(m.pointX, m.pointY);
      pane.setCurrentX(m.text.x);
      pane.setCurrentY(m.text.y);
      pane.Print(m.text.text);
      return;
    }
    batch[held++] = m;
    if (held == kBatch) flush();
  };
  // Rows the signal engine has not made yet hold no fills.
  const int32_t lastRow = std::min(r.last, doc.signalTable.numBars());
  // The rows lie far apart in a long table: each is asked of the memory a
  // few rows ahead of its marks.
  const SignalTable& table = doc.signalTable;
  const auto markRows = [&](const int32_t* from, const int32_t* to, auto&& add) {
    constexpr ptrdiff_t kAhead = 8;
    for (const int32_t* it = from; it != to; ++it) {
      if (to - it > kAhead) {
        const int32_t* ahead = table.row(it[kAhead]);
        __builtin_prefetch(ahead + 10);
        __builtin_prefetch(ahead + 23);
      }
      marksOf(*it, add);
    }
  };
  // A few bars of a long table whose list is not kept are read directly: a
  // new list would read every row.
  const bool listKept = gMarkedRowsKept.get() && view.hitRowsStamp == table.stamp();
  if (!listKept && int64_t{lastRow - r.first} * 4 < table.numBars()) {
    for (int32_t i = r.first + 1; i <= lastRow; ++i) marksOf(i, mark);
  } else {
    const std::vector<int32_t>& rows = markedRows(view, table);
    const int32_t* begin = std::lower_bound(rows.data(), rows.data() + rows.size(), r.first + 1);
    const int32_t* end = std::upper_bound(begin, rows.data() + rows.size(), lastRow);
    // Many rows of marks are drawn in columns of the pane at once, all but
    // the last row, which the batches then draw: the pane is left as they
    // leave it.
    std::unique_ptr<Surface::MarkColumns> columns;
    if (gMarkGroups.get() && end - begin >= std::max<int64_t>(gMarksInColumnsFrom.get(), 2) && partThreads() > 1) {
      const Surface::TextAt kinds[] = {{0, 0, longEntry, kGlyphLongEntry},
                                       {0, 0, shortEntry, kGlyphShortEntry},
                                       {0, 0, longExit, kGlyphExit},
                                       {0, 0, shortExit, kGlyphExit}};
      columns = pane.markColumns(kinds, true);
    }
    if (columns) {
      const Surface::MarkColumns& mc = *columns;
      const int width = pane.WidthPixels();
      const int parts = 2 * partThreads();
      const int32_t* last = end - 1;
      runParts(parts, [&](int part) {
        // The rows whose marks reach the part's columns.
        ColumnBatch batch(mc, part, parts, width);
        const int32_t* from = std::partition_point(begin, last, [&](int32_t i) { return batch.before(mc.column(i)); });
        const int32_t* to = std::partition_point(from, last, [&](int32_t i) { return !batch.after(mc.column(i)); });
        markRows(from, to, [&](const Surface::MarkAt& m) { batch.add(m); });
      });
      columns.reset();
      begin = last;
    }
    markRows(begin, end, mark);
  }
  flush();
  pane.setFontSize(CSng(ppv[ppv::RightScaleFontSize]));
  setFontNameIgnoringFailure(pane, saved);
}

}  // namespace

RouteSwitch<bool>& markedRowsKept() { return gMarkedRowsKept; }
RouteSwitch<bool>& markGroups() { return gMarkGroups; }
RouteSwitch<int64_t>& marksInColumnsFrom() { return gMarksInColumnsFrom; }

std::vector<BalanceLineDraw> balanceLinesToDraw(const ChartDocument& doc, int32_t first, int32_t last) {
  struct SeriesLine {
    const std::vector<float>* values;
    int showItem, colourItem, reach, neverBefore;
  };
  const PPV& ppv = doc.ppv;
  const IndicatorSeries& ind = doc.indicators;
  const SeriesLine seriesLines[] = {
      {&ind.Jaw, ppv::PPVOVBLLongShow, ppv::PPVOVBLLongColor, 8, 22},
      {&ind.Teeth, ppv::PPVOVBLMediumShow, ppv::PPVOVBLMediumColor, 5, 14},
      {&ind.Lips, ppv::PPVOVBLShortShow, ppv::PPVOVBLShortColor, 3, 9},
      {&ind.PurpleLine, ppv::PPVOVBLPurpleShow, ppv::PPVOVBLPurpleColor, 0, 6},
  };
  const int64_t margin = CLng(ppv[ppv::RightMargin]);
  std::vector<BalanceLineDraw> out;
  for (const SeriesLine& line : seriesLines) {
    if (!ppvSwitchOn(ppv[line.showItem])) continue;
    const int64_t lastIndex = static_cast<int64_t>(line.values->size()) - 1;
    auto clampEnd = [&](int64_t v) {
      if (v > lastIndex) v = lastIndex;
      if (v > last + static_cast<int64_t>(line.reach)) v = last + line.reach;
      if (v < line.neverBefore) v = line.neverBefore;
      return v;
    };
    const int64_t a = clampEnd(first), b = clampEnd(last + margin);
    if (b > a + 1) out.push_back({line.values, a, b, colourItem(ppv, line.colourItem)});
  }
  return out;
}

double chooseMarkFontSize(Surface& pane, double largest) {
  pane.setFontSize(3);
  do {
    pane.setFontSize(pane.FontSize() + 1);
  } while (!(pane.TextWidth(kGlyphFractalUp) > 1.5 || pane.FontSize() >= largest));
  return pane.FontSize();
}

int32_t setPriceScaleForMarkers(Surface& pane, float yMax, float yMin) {
  const double range = static_cast<double>(yMax) - yMin;
  setVerticalScale(pane, yMax + 0.06 * range, 1.12 * -range);
  const std::string saved = pane.FontName();
  setFontNameIgnoringFailure(pane, kSymbolFont);
  const auto markerFontSize = static_cast<int32_t>(std::nearbyint(chooseMarkFontSize(pane, InkPolicy::screen().markFontCap)));
  const double gh = pane.TextHeight(kGlyphFractalUp);
  setVerticalScale(pane, yMax - gh + 0.06 * (range - 2 * gh), 1.12 * (-range + 2 * gh));
  setFontNameIgnoringFailure(pane, saved);
  return markerFontSize;
}

bool drawPriceSeries(PaintPass& pass, Surface& pane, int32_t markerFontSize) {
  const ChartDocument& doc = pass.doc();
  const PPV& ppv = doc.ppv;
  const BarRange r = visibleBars(doc);
  const int32_t format = CLng(ppv[ppv::PPVMainFormat]);

  if (denseColumnsApply(pane, r.first, r.last)) {
    if (!drawDenseBarsAndLines(pass, pane, doc, r.first, r.last, format)) return false;
  } else {
    if (!drawBars(pass, pane, doc, r, format)) return false;
    if (!drawBalanceLines(pass, pane, doc, r)) return false;
  }
  if (ppvSwitchOn(ppv[ppv::PPVOVFractShow])) {
    if (!drawFractals(pass, pane, doc, r, markerFontSize)) return false;
  }
  if (ppvSwitchOn(ppv[ppv::PPVOVHitsShow])) drawHits(pass, pane, doc, r, markerFontSize);
  pane.setDrawWidth(1);
  if (ppvSwitchOn(ppv[ppv::PPVOVCallsShow])) Sys_OV_DrawCurrentSignals(pass, pane);
  return true;
}

void printPriceSeries(PaintPass& pass, Surface& page) {
  const ChartDocument& doc = pass.doc();
  const PPV& ppv = doc.ppv;
  const int lineWidth = page.DrawWidth();
  const BarRange r = visibleBars(doc);
  // The bars have no handler of their own: an error ends the print.
  drawBars(pass, page, doc, r, CLng(ppv[ppv::PPVMainFormat]));
  page.setFontTransparent(true);
  page.SetBkMode(BkTransparent);
  const std::string saved = page.FontName();
  setFontNameIgnoringFailure(page, kSymbolFont);
  // The marks' size is chosen (and handed to the hit marks) even when no
  // fractal is printed.
  const double markFontSize = chooseMarkFontSize(page, pass.ink().markFontCap);
  if (ppvSwitchOn(ppv[ppv::PPVOVFractShow])) {
    drawFractals(pass, page, doc, r, markFontSize);
    setFontNameIgnoringFailure(page, saved);
  }
  page.setDrawWidth(lineWidth);
  drawBalanceLines(pass, page, doc, r);
  if (ppvSwitchOn(ppv[ppv::PPVOVHitsShow])) {
    paintGuarded(pass, "Chart: sys_OV_PrintHitSignals", [&] { drawHits(pass, page, doc, r, markFontSize); });
  }
  if (ppvSwitchOn(ppv[ppv::PPVOVCallsShow])) Sys_OV_DrawCurrentSignals(pass, page);
}

}  // namespace hv
