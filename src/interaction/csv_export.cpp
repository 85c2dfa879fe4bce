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

// Lines are gathered into blocks of about this size before they are written.
constexpr size_t kBlockBytes = 256 * 1024;

constexpr int kBuyColumns[] = {sigcol::FPlusFill, sigcol::BLPlusFill, sigcol::AOPlusFill, sigcol::ACPlusFill,
                               sigcol::ZonePlusEntry};
constexpr int kSellColumns[] = {sigcol::FMinusFill,  sigcol::BLMinusFill, sigcol::AOMinusFill,
                                sigcol::ACMinusFill, sigcol::ZoneMinusEntry};
constexpr int kExitColumns[] = {sigcol::LongExit, sigcol::ShortExit};

void appendWhole(std::string& out, int64_t v) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void appendTwo(std::string& out, int v) {
  out += static_cast<char>('0' + v / 10);
  out += static_cast<char>('0' + v % 10);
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
  uint32_t scale = 1;
};

LineFormat lineFormat(const ChartDocument& doc) {
  LineFormat f{numberOr0(doc.ppv[ppv::PriceDivisor]), numberOr0(doc.ppv[ppv::NonDecimal])};
  if (f.denominator == 0) {
    uint32_t scale = 1;
    for (int k = 0; k <= 9; ++k, scale *= 10)
      if (f.divisor == scale) {
        f.places = k;
        f.scale = scale;
        break;
      }
  }
  return f;
}

// A stored price as the chart's price text shows it.
void appendPrice(std::string& out, int32_t p, const LineFormat& f) {
  if (f.places < 0 || p < 0) {
    appendNonDecimalPrice(out, p, f.divisor, f.denominator);
    return;
  }
  const auto u = static_cast<uint32_t>(p);
  appendWhole(out, u / f.scale);
  uint32_t frac = u % f.scale;
  if (frac == 0) return;
  int places = f.places;
  while (frac % 10 == 0) {
    frac /= 10;
    --places;
  }
  char buf[10];
  for (int i = places - 1; i >= 0; --i) {
    buf[i] = static_cast<char>('0' + frac % 10);
    frac /= 10;
  }
  out += '.';
  out.append(buf, static_cast<size_t>(places));
}

// AO, AC and the alligator series: the value over item 15 as a single.
void appendScaledSingle(std::string& out, float value, double divisor) {
  const float v = divisor != 0 ? static_cast<float>(static_cast<double>(value) / divisor) : 0.0f;
  if (v == 0) {
    out += '0';
    return;
  }
  out += formatGeneralSingle(v);
}

void appendLine(std::string& out, const ChartDocument& doc, int i, const LineFormat& f) {
  const PriceSeries& s = doc.series;
  const IndicatorSeries& ind = doc.indicators;
  const size_t b = static_cast<size_t>(i);
  appendExportDate(out, s.dates[b]);
  for (const std::vector<int32_t>* p : {&s.open, &s.high, &s.low, &s.close}) {
    out += ',';
    appendPrice(out, (*p)[b], f);
  }
  out += ',';
  appendWhole(out, s.volume[b]);
  // The fractals reach only the bars they were judged on.
  out += ',';
  appendWhole(out, at(ind.FracUp, i));
  out += ',';
  appendWhole(out, at(ind.FracDn, i));
  for (const std::vector<float>* line : {&ind.Lips, &ind.Teeth, &ind.Jaw}) {
    out += ',';
    appendNonDecimalPrice(out, at(*line, i), f.divisor, f.denominator);
  }
  for (const std::vector<float>* series : {&ind.AO, &ind.AC, &ind.AligUp, &ind.AligDn}) {
    out += ',';
    appendScaledSingle(out, at(*series, i), f.divisor);
  }
  const bool signals = i <= doc.signalTable.numBars();
  const int32_t* row = signals ? doc.signalTable.row(i) : nullptr;
  auto signal = [&](int column) {
    out += ',';
    appendPrice(out, row ? row[column] : 0, f);
  };
  for (int c : kBuyColumns) signal(c);
  for (int c : kSellColumns) signal(c);
  for (int c : kExitColumns) signal(c);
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
  const DateParts p = dateParts(d);
  appendWhole(out, p.month);
  out += '/';
  appendWhole(out, p.day);
  out += '/';
  appendWhole(out, p.year);
  if (p.hour == 0 && p.minute == 0 && p.second == 0) return;
  out += ' ';
  appendWhole(out, p.hour % 12 == 0 ? 12 : p.hour % 12);
  out += ':';
  appendTwo(out, p.minute);
  out += ':';
  appendTwo(out, p.second);
  out += p.hour < 12 ? " AM" : " PM";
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
  appendLine(out, doc, bar, lineFormat(doc));
}

void writeExportFile(const ChartDocument& doc, const std::string& path) {
  ReplacingFile file(path);
  std::string block;
  block.reserve(kBlockBytes + 1024);
  block += kExportHeader;
  block += "\r\n";
  const LineFormat f = lineFormat(doc);
  const int n = doc.NumBars();
  for (int i = 1; i <= n; ++i) {
    appendLine(block, doc, i, f);
    block += "\r\n";
    if (block.size() >= kBlockBytes) {
      file.write(block);
      block.clear();
    }
  }
  file.write(block);
  file.commit();
}

}  // namespace hv
