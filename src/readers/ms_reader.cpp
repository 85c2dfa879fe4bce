// Metastock securities, read record by record through MetastockLibrary. The
// reader reads the whole history from its first record on (the end date does
// not limit it), does not yield, and ends a failed load silently.
#include <cstdio>
#include <string>

#include "base/runtime_error.h"
#include "base/text.h"
#include "base/variant.h"
#include "readers/decoders.h"
#include "readers/metastock_files.h"
#include "readers/reader_context.h"
#include "readers/readers.h"

namespace hv {

namespace {

// The stored date number cut to its YYMMDD digits and widened again with the
// two-digit-year pivot.
DateTime metastockDate(int32_t number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08d", number);
  std::string yymmdd = std::string(digits).substr(2, 6);
  return NumericDateToDate(yymmdd);
}

char lowerFirst(const Variant& v) {
  const std::string s = CStr(v);
  if (s.empty()) return 0;
  const char c = s[0];
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

void LoadFileMS(LoadRequest& request, PriceSeries& series, bool showProgress) {
  ReaderSteps steps;
  steps.barRepair = false;
  steps.endDateStop = false;
  steps.reportErrors = false;
  runReader("frmLoadWindow: LoadFileMS", request, series, showProgress, steps, [](ReaderContext& ctx) {
    ctx.normaliseDates();
    // The security's own folder; the folder listed last only when the
    // request names none.
    std::string folder = CStr(ctx.request[lr::Folder]);
    if (folder.empty()) folder = MetastockFolder();
    if (folder.empty()) raise(err::FileNotFound);
    if (folder.back() != '/') folder += '/';
    if (MetastockFolder().empty()) MetastockFolder() = folder;

    MetastockLibrary library;
    library.setDataFolder(folder);
    library.openSecurity(folder + CStr(ctx.request[lr::FileName]));
    const int32_t count = library.recordCount();
    ctx.start(count);
    PriceSeries& s = ctx.series;
    const int64_t first = ctx.startRecord(count, [&](int64_t r) {
      library.setPosition(static_cast<int32_t>(r));
      library.readRecord();
      return metastockDate(library.date());
    });
    library.setPosition(static_cast<int32_t>(first));
    for (int64_t r = first; r <= count - 1; ++r) {
      const int k = ctx.beginBar(static_cast<double>(r));
      library.setPosition(0);
      library.readRecord();
      s.dates[k] = metastockDate(library.date());
      if (library.periodicity() == 0) {
        const Variant time = TimeDataToVariant(std::to_string(library.time()));
        if (!time.isEmpty()) s.dates[k] += CDbl(time);
        ctx.request[lr::Period] = "n";
      } else {
        const char code = lowerFirst(ctx.request[lr::Period]);
        if (code == 'h' || code == 'n') ctx.request[lr::Period] = "d";
      }
      s.open[k] = fixedPriceOfSingle(library.open());
      s.high[k] = fixedPriceOfSingle(library.high());
      s.low[k] = fixedPriceOfSingle(library.low());
      s.close[k] = fixedPriceOfSingle(library.close());
      s.volume[k] = wholeVolume(library.volume());
      ctx.endBar(k);
    }
    library.closeSecurity();
    ctx.finish();
  });
}

}  // namespace hv
