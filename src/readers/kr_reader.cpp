// KR Final Market (".PRO") and Bridge (".KRV") price files: one security per
// file, fixed 26-byte little-endian records from byte 0, one a day, oldest
// first, no header. A trailing piece shorter than a record is ignored.
#include "readers/decoders.h"
#include "readers/reader_context.h"
#include "readers/readers.h"
#include "readers/record_parts.h"
#include "readers/record_reader.h"

#include <algorithm>

#include "base/paths.h"
#include "base/runtime_error.h"

namespace hv {

namespace {

constexpr int64_t kRecordSize = 26;
// Day 1 is 1 January 1983.
constexpr DateTime kDayZero = 30316.0;  // 31 December 1982

int64_t recordStart(int64_t r) { return kRecordSize * (r - 1); }

DateTime recordDate(const RecordReader& file, int64_t r) { return kDayZero + file.i16(recordStart(r)); }

#if defined(__SSE2__)
// Four stored volumes as wholeVolume gives them (rounded half to even), and
// a mask of those in the 32-bit range; the others raise error 6 there.
unsigned wholeVolumesOfFour(__m128 v, __m128i& out) {
  const __m128 sign = _mm_set1_ps(-0.0f);
  const __m128 a = _mm_andnot_ps(sign, v);
  // Below 2^23 by adding and taking off 2^23 (halves to even); from there
  // every single is a whole number.
  const __m128 twoTo23 = _mm_set1_ps(8388608.0f);
  const __m128 small = _mm_cmplt_ps(a, twoTo23);
  const __m128 rounded = _mm_sub_ps(_mm_add_ps(a, twoTo23), twoTo23);
  const __m128 r = _mm_or_ps(_mm_or_ps(_mm_and_ps(small, rounded), _mm_andnot_ps(small, a)), _mm_and_ps(v, sign));
  // -2^31 <= r < 2^31 (NaN is neither).
  const __m128 inRange = _mm_and_ps(_mm_cmpge_ps(r, _mm_set1_ps(-2147483648.0f)), _mm_cmplt_ps(r, _mm_set1_ps(2147483648.0f)));
  out = _mm_cvttps_epi32(r);
  return static_cast<unsigned>(_mm_movemask_ps(inRange));
}

// The stored prices of four records one after another, a price to a vector.
void pricesOfFour(const char* group, __m128& open, __m128& high, __m128& low, __m128& close) {
  open = _mm_loadu_ps(reinterpret_cast<const float*>(group + 2));
  high = _mm_loadu_ps(reinterpret_cast<const float*>(group + kRecordSize + 2));
  low = _mm_loadu_ps(reinterpret_cast<const float*>(group + 2 * kRecordSize + 2));
  close = _mm_loadu_ps(reinterpret_cast<const float*>(group + 3 * kRecordSize + 2));
  _MM_TRANSPOSE4_PS(open, high, low, close);
}

// The dates of four records one after another into dates[0..3].
void datesOfFour(const char* group, double* dates) {
  const auto day = [group](int j) { return le16(group + j * kRecordSize); };
  const __m128i days = _mm_setr_epi32(day(0), day(1), day(2), day(3));
  const __m128d dayZero = _mm_set1_pd(kDayZero);
  _mm_storeu_pd(dates, _mm_add_pd(dayZero, _mm_cvtepi32_pd(days)));
  _mm_storeu_pd(dates + 2, _mm_add_pd(dayZero, _mm_cvtepi32_pd(_mm_unpackhi_epi64(days, days))));
}
#endif

// One bar's prices from its record, one at a time.
void decodePrices(const char* rec, PriceSeries& s, int k) {
  s.open[k] = fixedPriceOfSingle(leF32(rec + 2));
  s.high[k] = fixedPriceOfSingle(leF32(rec + 6));
  s.low[k] = fixedPriceOfSingle(leF32(rec + 10));
  s.close[k] = fixedPriceOfSingle(leF32(rec + 14));
}
// The rest of the bar: its date and volume.
void decodeDateAndVolume(const char* rec, PriceSeries& s, int k) {
  s.dates[k] = kDayZero + le16(rec);
  s.volume[k] = wholeVolume(leF32(rec + 18));
}
void decodeBar(const char* rec, PriceSeries& s, int k) {
  decodePrices(rec, s, k);
  decodeDateAndVolume(rec, s, k);
}

constexpr int64_t kGroupsPerRead = 512;

// Records r..to of a quiet read in parts into the bars after k; true when a
// price stored is 0. Four records at a time where their prices and volumes
// convert together, else one at a time (which raises the errors in the
// records' order).
bool readPart(const RecordReader& own, int64_t r, int64_t to, PriceSeries& s, int& k) {
  bool zero = false;
#if defined(__SSE2__)
  __m128i anyZero = _mm_setzero_si128();
  while (r + 3 <= to) {
    const int64_t groups = std::min<int64_t>((to - r + 1) / 4, kGroupsPerRead);
    const char* group = own.bytes(recordStart(r), 4 * kRecordSize * groups).data();
    for (int64_t g = 0; g < groups; ++g, r += 4, group += 4 * kRecordSize) {
      __m128 open, high, low, close;
      pricesOfFour(group, open, high, low, close);
      const auto at = [group](int j, int offset) { return group + j * kRecordSize + offset; };
      __m128i o, h, l, c, volumes;
      const unsigned decided = fixedPricesOfFourSingles(open, o) & fixedPricesOfFourSingles(high, h) &
                               fixedPricesOfFourSingles(low, l) & fixedPricesOfFourSingles(close, c) &
                               wholeVolumesOfFour(_mm_setr_ps(leF32(at(0, 18)), leF32(at(1, 18)),
                                                              leF32(at(2, 18)), leF32(at(3, 18))),
                                                  volumes);
      if (decided != 0xFu) {
        for (int j = 0; j < 4; ++j) {
          decodeBar(at(j, 0), s, ++k);
          zero |= zeroPrice(s, k);
        }
        continue;
      }
      const auto k0 = static_cast<size_t>(k + 1);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(s.open.data() + k0), o);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(s.high.data() + k0), h);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(s.low.data() + k0), l);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(s.close.data() + k0), c);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(s.volume.data() + k0), volumes);
      datesOfFour(group, s.dates.data() + k0);
      const __m128i none = _mm_setzero_si128();
      anyZero = _mm_or_si128(anyZero, _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(o, none), _mm_cmpeq_epi32(h, none)),
                                                   _mm_or_si128(_mm_cmpeq_epi32(l, none), _mm_cmpeq_epi32(c, none))));
      k += 4;
    }
  }
  zero |= _mm_movemask_epi8(anyZero) != 0;
#endif
  for (; r <= to; ++r) {
    decodeBar(own.bytes(recordStart(r), kRecordSize).data(), s, ++k);
    zero |= zeroPrice(s, k);
  }
  return zero;
}

void loadKRFile(std::string_view traceName, LoadRequest& request, PriceSeries& series, bool showProgress) {
  runReader(traceName, request, series, showProgress, {}, [](ReaderContext& ctx) {
    ctx.normaliseDates();
    const auto path = resolveFile(CStr(ctx.request[lr::Folder]), CStr(ctx.request[lr::FileName]));
    if (!path) raise(err::FileNotFound);
    const RecordReader file = RecordReader::open(*path);
    const int64_t n = file.wholeRecords(0, kRecordSize);
    ctx.start(static_cast<double>(n));
    PriceSeries& s = ctx.series;
    const int64_t first = ctx.startRecord(static_cast<double>(n), [&](int64_t r) { return recordDate(file, r); });
    const bool quiet = ctx.quiet();
    if (quiet && worthReadingInParts(ctx, first, n)) {
      readRecordsInParts(ctx, file, first, n, [&s](const RecordReader& own, int64_t from, int64_t to, int& k) {
        return readPart(own, from, to, s, k);
      });
      ctx.finish();
      return;
    }
    // The rest of a bar (its prices are decoded one at a time for the last
    // records and those the four-at-a-time test leaves undecided) and its
    // bookkeeping; false when reading ends.
    const auto finishBar = [&](const char* rec, int k) {
      decodeDateAndVolume(rec, s, k);
      if (!ctx.endBar(k)) return false;
      ctx.yieldAndTestAbort();
      return true;
    };
    int64_t r = first;
#if defined(__SSE2__)
    // Four records at a time: their prices converted together. When no bar
    // can need repair or end the reading and nothing can abort it (no
    // progress, no yield, no end date), the four bars are done at once;
    // otherwise each bar is finished in turn, so that errors, the end-date
    // stop and the abort come at the same bar as one record at a time.
    while (r + 3 <= n) {
      const int64_t groups = std::min<int64_t>((n - r + 1) / 4, kGroupsPerRead);
      if (ctx.bars() + 4 * groups > ctx.capacity()) break;
      const char* group = file.bytes(recordStart(r), 4 * kRecordSize * groups).data();
      for (int64_t g = 0; g < groups; ++g, r += 4, group += 4 * kRecordSize) {
        __m128 open, high, low, close;
        pricesOfFour(group, open, high, low, close);
        const auto k0 = static_cast<size_t>(ctx.bars() + 1);
        // The arrays' places, taken once: the vector stores below may alias
        // anything, which would have them fetched again after each.
        int32_t* const opens = s.open.data() + k0;
        int32_t* const highs = s.high.data() + k0;
        int32_t* const lows = s.low.data() + k0;
        int32_t* const closes = s.close.data() + k0;
        double* const dates = s.dates.data() + k0;
        int32_t* const volumeOut = s.volume.data() + k0;
        __m128i o, h, l, c;
        const unsigned decided = fixedPricesOfFourSingles(open, o) & fixedPricesOfFourSingles(high, h) &
                                 fixedPricesOfFourSingles(low, l) & fixedPricesOfFourSingles(close, c);
        const int32_t previousClose = closes[-1];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(opens), o);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(highs), h);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lows), l);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(closes), c);
        const __m128i zero = _mm_setzero_si128();
        const __m128i zeros = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(o, zero), _mm_cmpeq_epi32(h, zero)),
                                           _mm_or_si128(_mm_cmpeq_epi32(l, zero), _mm_cmpeq_epi32(c, zero)));
        if (quiet && decided == 0xFu && _mm_movemask_epi8(zeros) == 0 && previousClose != 0) {
          const auto at = [group](int j, int offset) { return group + j * kRecordSize + offset; };
          __m128i volumes;
          if (wholeVolumesOfFour(_mm_setr_ps(leF32(at(0, 18)), leF32(at(1, 18)), leF32(at(2, 18)), leF32(at(3, 18))),
                                 volumes) == 0xFu) {
            for (int j = 0; j < 4; ++j) ctx.beginBar(0.0);
            datesOfFour(group, dates);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(volumeOut), volumes);
            continue;
          }
        }
        for (int j = 0; j < 4; ++j) {
          const int k = ctx.beginBar(static_cast<double>(r + j));
          const char* one = group + j * kRecordSize;
          if ((decided >> j & 1u) == 0) decodePrices(one, s, k);
          if (!finishBar(one, k)) {
            ctx.finish();
            return;
          }
        }
      }
    }
#endif
    for (; r <= n; ++r) {
      const int k = ctx.beginBar(static_cast<double>(r));
      const char* rec = file.bytes(recordStart(r), kRecordSize).data();
      decodePrices(rec, s, k);
      if (!finishBar(rec, k)) break;
    }
    ctx.finish();
  });
}

}  // namespace

void LoadFileKR(LoadRequest& request, PriceSeries& series, bool showProgress) {
  loadKRFile("frmLoadWindow: LoadFileKR", request, series, showProgress);
}

void LoadFileBR(LoadRequest& request, PriceSeries& series, bool showProgress) {
  loadKRFile("frmLoadWindow: LoadFileBR", request, series, showProgress);
}

}  // namespace hv
