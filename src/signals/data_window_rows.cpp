/*
 * Builds the data window's two columns, captions and values, as separate lists matched only by
 * position. A row added, dropped or moved in one function needs the same change in the other, and
 * both must be called with the same privateTutorialMode. Values are appended to the caller's list
 * for the bar under the cursor, with empty strings holding the places of rows that have nothing to
 * show.
 */
#include "signals/data_window_rows.h"

#include <cmath>
#include <cstdio>

#include "base/dates.h"
#include "base/nondecimal.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "base/variant.h"
#include "chart/ppv.h"
#include "chart/signal_table.h"

namespace hv {

std::vector<std::string> dataWindowCaptions(bool privateTutorialMode) {
  std::vector<std::string> rows = {" X_Axis", " Date",   " Time",       " Y-Axis",      " Open",       " High",
                                   " Low",    " Close",  " Volume",     " FracUp",      " FracDn",     " Gator Jaw",
                                   " Gator Teeth", " Gator Lips"};
  // The two optional rows sit mid-list, so each has its own conditional push here and a matching
  // one in dataWindowValues.
  if (privateTutorialMode) rows.push_back(" Purple Line");
  rows.insert(rows.end(), {" AO", " AC"});
  if (privateTutorialMode) rows.push_back(" RSI");
  rows.insert(rows.end(), {" AligUp", " AligDn", " Fr+", " BL+", " AO+", " AC+", " AC-", " AO-", " BL-", " FR-",
                           " Ticksize"});
  return rows;
}

std::string formatFourDecimals(double v) {
  // NaN and infinity get the same text as zero, whose "0.0000" is stripped to "0.".
  if (!std::isfinite(v)) return "0.";
  char buf[64];
  // Four decimals are printed and trailing zeros then cut: 0.25 goes from "0.2500" to "0.25", and
  // 3 from "3.0000" to "3.".
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  return s;  // ends with the point when no decimals remain
}

namespace {

// A value of a series at index i, 0 outside it.
template <typename T>
T at(const std::vector<T>& v, int64_t i) {
  // The sign is tested before the cast, as a negative index turned into size_t would become a huge
  // one. Callers rely on this for bars outside a series.
  return i >= 0 && i < static_cast<int64_t>(v.size()) ? v[static_cast<size_t>(i)] : T{};
}

// The denominator is compared exactly, and a value not listed adds no note.
const char* denominatorNote(double d) {
  if (d == 2) return " (1/2's)";
  if (d == 4) return " (1/4's)";
  if (d == 8) return " (8ths)";
  if (d == 16) return " (16ths)";
  if (d == 32) return " (32nds)";
  if (d == 64) return " (64ths)";
  return "";
}

}  // namespace

void dataWindowValues(const ChartDocument& doc, const DataWindowPoint& point, bool privateTutorialMode,
                      std::vector<std::string>& out) {
  const PPV& ppv = doc.ppv;
  const PriceSeries& s = doc.series;
  const IndicatorSeries& ind = doc.indicators;
  const int64_t bar = point.bar;
  // Bars beyond this one are shown as an offset: with last at 100, bar 105 gives "+5" in the first
  // row.
  const int64_t last = doc.lastVisibleBar();
  // Bars count from 1, so index 0 is never shown. This test guards the direct indexing of dates,
  // prices and volumes below, which do not go through at().
  const bool inRange = bar <= last && bar >= 1 && bar <= s.numBars();
  const double divisor = CDbl(ppv[ppv::PriceDivisor]);
  const auto price = [&](double v) { return FormatNonDecimalPrice(ppv, Variant(v)); };
  // A computed price (a balance line, the height of the cursor) is shown in
  // whole price units, as the chart's own prices are: its single-precision
  // fraction of a unit would only add digits of noise.
  const auto unitPrice = [&](float v) { return price(std::nearbyint(static_cast<double>(v))); };
  const auto perDivisor = [&](double v) {
    // The check runs only when a value is really divided, so a zero divisor raises for some cursor
    // windows and nonzero oscillators but not for blank rows. Rows appended before the error stay
    // in out.
    if (divisor == 0) raise(err::DivisionByZero);
    return v / divisor;
  };
  // Index 0 is a placeholder when the bar is out of range; each read through b is behind an
  // inRange test.
  const auto b = static_cast<size_t>(inRange ? bar : 0);

  // X_Axis, Date, Time, Y-Axis.
  out.push_back(inRange ? std::to_string(bar) : "+" + std::to_string(bar - last));
  out.push_back(inRange ? formatDate(s.dates[b]) : "");
  // Only periods "n" and "h", in either case, show a time of day; for others the row stays empty.
  const std::string period = CStr(ppv[ppv::Period]);
  out.push_back(inRange && (iequals(period, "n") || iequals(period, "h")) ? formatDateTime(s.dates[b], "hh:nn")
                                                                          : "");
  // The cursor's height is read in the units of the window it is over: a price in 1, the plain
  // value in 2 and 6, and a value over the price divisor elsewhere.
  switch (point.mouseWindowIndex) {
    case 1:
      out.push_back(unitPrice(point.value));
      break;
    case 2:
    case 6:
      out.push_back(formatGeneralSingle(point.value));
      break;
    default:
      out.push_back(formatGeneralSingle(static_cast<float>(perDivisor(static_cast<double>(point.value)))));
      break;
  }

  // Prices, volume, fractals.
  for (const auto* series : {&s.open, &s.high, &s.low, &s.close})
    out.push_back(inRange ? price(static_cast<double>((*series)[b])) : "");
  out.push_back(inRange ? std::to_string(s.volume[b]) : "");
  out.push_back(inRange && at(ind.FracUp, bar) != 0 ? "True" : "");
  out.push_back(inRange && at(ind.FracDn, bar) != 0 ? "True" : "");

  // Balance lines reach past the last visible bar by their shifts.
  const auto shifted = [&](const std::vector<float>& v, int reach) {
    const float x = at(v, bar);
    // This uses its own limit instead of inRange: with last at 100 and a reach of 8, values show
    // up to bar 108. Zero means no value and leaves the row empty.
    return bar >= 1 && bar <= last + reach && x != 0 ? unitPrice(x) : std::string();
  };
  out.push_back(shifted(ind.Jaw, 8));
  out.push_back(shifted(ind.Teeth, 5));
  out.push_back(shifted(ind.Lips, 3));
  if (privateTutorialMode) {
    const float x = at(ind.PurpleLine, bar);
    out.push_back(inRange && x != 0 ? unitPrice(x) : "");
  }

  // Oscillators.
  const auto oscillator = [&](const std::vector<float>& v, bool shown) {
    const float x = at(v, bar);
    // Zero is tested before dividing, so an empty oscillator row never reaches the divisor check.
    return shown && x != 0 ? formatFourDecimals(perDivisor(static_cast<double>(x))) : std::string();
  };
  out.push_back(oscillator(ind.AO, inRange));
  out.push_back(oscillator(ind.AC, inRange));
  if (privateTutorialMode) {
    const float x = at(ind.RSI, bar);
    // Unlike the oscillators above, this value is not divided by the price divisor.
    out.push_back(inRange && x != 0 ? formatFourDecimals(static_cast<double>(x)) : "");
  }
  // These two reach 5 and 3 bars past the last visible one, the same distances as Teeth and Lips.
  out.push_back(oscillator(ind.AligUp, bar >= 1 && bar <= last + 5));
  out.push_back(oscillator(ind.AligDn, bar >= 1 && bar <= last + 3));

  // Entry stops of a computed row: greyed ones in square brackets.
  const bool computed = inRange && bar <= doc.signalTable.numBars() && doc.signalTable.rowComputed(static_cast<int>(bar));
  // The column order must follow the captions from " Fr+" to " FR-": plus columns first, then the
  // minus ones in reverse.
  for (int column : {sigcol::FPlus, sigcol::BLPlus, sigcol::AOPlus, sigcol::ACPlus, sigcol::ACMinus, sigcol::AOMinus,
                     sigcol::BLMinus, sigcol::FMinus}) {
    const int32_t v = computed ? doc.signalTable(column, static_cast<int>(bar)) : 0;
    // The sign carries the greyed state and the magnitude the price, so -4500 shows the price of
    // 4500 in brackets. Widening to double before negating avoids integer overflow at the lowest
    // int32_t.
    if (v > 0) out.push_back(price(static_cast<double>(v)));
    else if (v < 0) out.push_back("[" + price(-static_cast<double>(v)) + "]");
    else out.push_back("");
  }

  // The tick size does not depend on the bar, so this row is filled even when the cursor is out of
  // range.
  out.push_back(price(static_cast<double>(doc.TickSize)) + denominatorNote(Val(ppv[ppv::NonDecimal])));
}

}  // namespace hv
