#include "interaction/csv_export.h"

#include <charconv>
#include <cmath>

#include "base/nondecimal.h"
#include "base/replacing_file.h"
#include "base/text.h"
#include "base/variant.h"
#include "chart/ppv.h"
#include "chart/signal_table.h"

namespace hv {

namespace {

// Lines are gathered into blocks of about this size before they are written
// (as large as the file's own buffer, so that a block goes straight to the
// file without a copy).
constexpr size_t kBlockBytes = ReplacingFile::kBufferBytes;

constexpr int kBuyColumns[] = {sigcol::FPlusFill, sigcol::BLPlusFill, sigcol::AOPlusFill, sigcol::ACPlusFill,
                               sigcol::ZonePlusEntry};
constexpr int kSellColumns[] = {sigcol::FMinusFill,  sigcol::BLMinusFill, sigcol::AOMinusFill,
                                sigcol::ACMinusFill, sigcol::ZoneMinusEntry};
constexpr int kExitColumns[] = {sigcol::LongExit, sigcol::ShortExit};

// The longest line: the date and 26 fields of at most a number's text.
constexpr size_t kMaxLine = 32 + 26 * (1 + kMaxNumberText);

// Lines are written at a pointer into a buffer with room for a whole line:
// each writer returns the end of what it wrote.
char* writeWhole(char* out, int64_t v) {
  if (v >= 0 && v < 10) {
    *out = static_cast<char>('0' + v);
    return out + 1;
  }
  return std::to_chars(out, out + 24, v).ptr;
}

char* writeTwo(char* out, int v) {
  out[0] = static_cast<char>('0' + v / 10);
  out[1] = static_cast<char>('0' + v % 10);
  return out + 2;
}

template <typename T>
T at(const std::vector<T>& v, int i) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : T{};
}

double numberOr0(const Variant& v) {
  try {
    return CDbl(v);
  } catch (...) {
    return 0;
  }
}

// What every line of one chart shares.
struct LineFormat {
  double divisor;
  double denominator;
  // Decimal display with a divisor of 10^places (places 0 to 9): a stored
  // price's text is its digits with the point set, trailing zeros dropped,
  // as the price text gives it (-1 when another rule applies).
  int places = -1;
};

LineFormat lineFormat(const ChartDocument& doc) {
  LineFormat f{numberOr0(doc.ppv[ppv::PriceDivisor]), numberOr0(doc.ppv[ppv::NonDecimal])};
  if (f.denominator == 0) {
    uint32_t scale = 1;
    for (int k = 0; k <= 9; ++k, scale *= 10)
      if (f.divisor == scale) {
        f.places = k;
        break;
      }
  }
  return f;
}

// u / Scale with Places decimals, trailing zeros dropped (a division by a
// constant is a multiplication).
template <uint32_t Scale, int Places>
char* writeFixed(char* out, uint32_t u) {
  out = writeWhole(out, u / Scale);
  uint32_t frac = u % Scale;
  if (frac == 0) return out;
  int places = Places;
  while (frac % 10 == 0) {
    frac /= 10;
    --places;
  }
  *out = '.';
  for (int i = places; i >= 1; --i) {
    out[i] = static_cast<char>('0' + frac % 10);
    frac /= 10;
  }
  return out + places + 1;
}

// A stored price as the chart's price text shows it.
char* writePrice(char* out, int32_t p, const LineFormat& f) {
  if (f.places < 0 || p < 0) return writeNonDecimalPrice(out, p, f.divisor, f.denominator);
  const auto u = static_cast<uint32_t>(p);
  switch (f.places) {
    case 0: return writeWhole(out, u);
    case 1: return writeFixed<10, 1>(out, u);
    case 2: return writeFixed<100, 2>(out, u);
    case 3: return writeFixed<1000, 3>(out, u);
    case 4: return writeFixed<10000, 4>(out, u);
    case 5: return writeFixed<100000, 5>(out, u);
    case 6: return writeFixed<1000000, 6>(out, u);
    case 7: return writeFixed<10000000, 7>(out, u);
    case 8: return writeFixed<100000000, 8>(out, u);
    default: return writeFixed<1000000000, 9>(out, u);
  }
}

// AO, AC and the alligator series: the value over item 15 as a single.
char* writeScaledSingle(char* out, float value, double divisor) {
  const float v = divisor != 0 ? static_cast<float>(static_cast<double>(value) / divisor) : 0.0f;
  if (v == 0) {
    *out = '0';
    return out + 1;
  }
  return writeGeneralSingle(out, v);
}

char* writeDate(char* out, DateTime d) {
  const DateParts p = dateParts(d);
  out = writeWhole(out, p.month);
  *out++ = '/';
  out = writeWhole(out, p.day);
  *out++ = '/';
  out = writeWhole(out, p.year);
  if (p.hour == 0 && p.minute == 0 && p.second == 0) return out;
  *out++ = ' ';
  out = writeWhole(out, p.hour % 12 == 0 ? 12 : p.hour % 12);
  *out++ = ':';
  out = writeTwo(out, p.minute);
  *out++ = ':';
  out = writeTwo(out, p.second);
  *out++ = ' ';
  *out++ = p.hour < 12 ? 'A' : 'P';
  *out++ = 'M';
  return out;
}

// Writes the line of bar i (kMaxLine characters at most).
char* writeLine(char* out, const ChartDocument& doc, int i, const LineFormat& f) {
  const PriceSeries& s = doc.series;
  const IndicatorSeries& ind = doc.indicators;
  const size_t b = static_cast<size_t>(i);
  out = writeDate(out, s.dates[b]);
  for (const std::vector<int32_t>* p : {&s.open, &s.high, &s.low, &s.close}) {
    *out++ = ',';
    out = writePrice(out, (*p)[b], f);
  }
  *out++ = ',';
  out = writeWhole(out, s.volume[b]);
  // The fractals reach only the bars they were judged on.
  *out++ = ',';
  out = writeWhole(out, at(ind.FracUp, i));
  *out++ = ',';
  out = writeWhole(out, at(ind.FracDn, i));
  for (const std::vector<float>* line : {&ind.Lips, &ind.Teeth, &ind.Jaw}) {
    *out++ = ',';
    out = writeNonDecimalPrice(out, at(*line, i), f.divisor, f.denominator);
  }
  for (const std::vector<float>* series : {&ind.AO, &ind.AC, &ind.AligUp, &ind.AligDn}) {
    *out++ = ',';
    out = writeScaledSingle(out, at(*series, i), f.divisor);
  }
  const int32_t* row = i <= doc.signalTable.numBars() ? doc.signalTable.row(i) : nullptr;
  auto signal = [&](int column) {
    *out++ = ',';
    out = writePrice(out, row ? row[column] : 0, f);
  };
  for (int c : kBuyColumns) signal(c);
  for (int c : kSellColumns) signal(c);
  for (int c : kExitColumns) signal(c);
  return out;
}

}  // namespace

std::string exportFileName(const std::string& chosen, bool* appended) {
  std::string name = trim(chosen);
  const std::string_view tail = std::string_view(name).substr(name.size() > 4 ? name.size() - 4 : 0);
  const bool add = tail.find('.') == std::string_view::npos;
  if (add) name += ".csv";
  if (appended) *appended = add;
  return name;
}

void appendExportDate(std::string& out, DateTime d) {
  char text[64];
  out.append(text, static_cast<size_t>(writeDate(text, d) - text));
}

void prepareExport(ChartDocument& doc) {
  const int n = doc.NumBars();
  if (n < 1 || doc.signalTable.numBars() != n) return;
  if (doc.signalTable.rowComputed(n)) return;
  // The engine computes the rows up to the last visible bar: the range is
  // stretched to the last bar for one run and put back, the fractals with
  // it, so that the chart shows what it showed.
  const Variant last = doc.ppv[ppv::LastVisibleBar];
  doc.ppv[ppv::LastVisibleBar] = int32_t{n};
  try {
    doc.Sys_OV_CalcFractal();
    doc.Sys_OV_CalcTrades();
  } catch (...) {
    doc.ppv[ppv::LastVisibleBar] = last;
    doc.Sys_OV_CalcFractal();
    throw;
  }
  doc.ppv[ppv::LastVisibleBar] = last;
  doc.Sys_OV_CalcFractal();
}

void appendExportLine(std::string& out, const ChartDocument& doc, int bar) {
  if (bar < 1 || bar > doc.NumBars()) raise(err::SubscriptOutOfRange);
  char text[kMaxLine];
  out.append(text, static_cast<size_t>(writeLine(text, doc, bar, lineFormat(doc)) - text));
}

void writeExportFile(const ChartDocument& doc, const std::string& path) {
  ReplacingFile file(path);
  // Lines go into a block with room for one more line past kBlockBytes; a
  // full block goes to the file.
  std::string block(kBlockBytes + kMaxLine + 2, '\0');
  char* const start = block.data();
  char* const full = start + kBlockBytes;
  file.write(kExportHeader);
  file.write(kNewLine);
  const LineFormat f = lineFormat(doc);
  const int n = doc.NumBars();
  char* out = start;
  for (int i = 1; i <= n; ++i) {
    out = writeLine(out, doc, i, f);
    *out++ = '\r';
    *out++ = '\n';
    if (out >= full) {
      file.write(std::string_view(start, static_cast<size_t>(out - start)));
      out = start;
    }
  }
  file.write(std::string_view(start, static_cast<size_t>(out - start)));
  file.commit();
}

}  // namespace hv
