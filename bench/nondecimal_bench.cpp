/*
 * Times turning a stored price into text, once with denominator "0" and once with "32". Both cases
 * share one loop and differ only in the PPV passed to it, so their figures compare directly.
 */
#include <benchmark/benchmark.h>

#include "base/nondecimal.h"
#include "chart/ppv.h"

namespace {

hv::PPV chart(const char* denominator) {
  hv::PPV ppv(hv::kPPVCount);
  ppv[hv::lr::PriceDivisor] = int32_t{10000};
  ppv[hv::lr::NonDecimal] = denominator;
  return ppv;
}

// Prices of a typical chart: a walk of stored values around 100.
void formatPrices(benchmark::State& state, const hv::PPV& ppv) {
  int32_t price = 1003125;
  for (auto _ : state) {
    std::string text = hv::FormatNonDecimalPrice(ppv, hv::Variant(price));
    benchmark::DoNotOptimize(text);
    // Climbs until it reaches 1100000 or just passes it, then restarts at 900000, so successive
    // texts differ.
    price = price < 1100000 ? price + 3131 : 900000;
  }
}

void BM_FormatNonDecimalPrice_Decimal(benchmark::State& state) { formatPrices(state, chart("0")); }
void BM_FormatNonDecimalPrice_Fraction32(benchmark::State& state) { formatPrices(state, chart("32")); }

BENCHMARK(BM_FormatNonDecimalPrice_Decimal);
BENCHMARK(BM_FormatNonDecimalPrice_Fraction32);

}  // namespace
