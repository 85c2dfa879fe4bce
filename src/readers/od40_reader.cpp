// Omega DataManager 4.0: the companion program extracts one security. We
// clear "General"/"Status" and "Data"/"MaxEntries" in its INI file, start
// it with the switches /c /p <folder> /f <symbol> (each value an argument
// of its own), wait for its status, its bar count and "Finished", and read
// the bars from "~data.omg" in its working folder: one line a bar, six
// comma-separated fields (date, open, high, low, close, volume), every
// number scaled by 10000. The file may hold fewer lines than announced:
// the series then holds the bars read.
#include <string>
#include <vector>

#include "base/date_recognition.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "base/variant.h"
#include "platform/message_box.h"
#include "readers/decoders.h"
#include "readers/load_host.h"
#include "readers/od40_lines.h"
#include "readers/reader_context.h"
#include "readers/readers.h"
#include "readers/vandrel_companion.h"

namespace hv {

namespace {

constexpr const char* kTrace = "frmLoadWindow: LoadFileOD40";

// The date of an output line's first field: day and month as the date
// recognition reads them, the year widened again from its last two digits.
DateTime barDate(std::string_view text, int32_t pivot) {
  const auto d = recogniseDateParts(text);
  if (!d) raise(err::TypeMismatch);
  return dateSerial(ExpandY2KYear(d->year % 100, pivot), d->month, d->day);
}

// Ends the load after a message of its own, with the empty series.
[[noreturn]] void endWith(const std::string& message, bool initFailure) {
  if (!message.empty()) showMessageBox("", message, MsgButtons::Ok, MsgIcon::Critical);
  if (initFailure) ShowOD40InitFailure();
  throw QuietEmpty{};
}

}  // namespace

void LoadFileOD40(LoadRequest& request, PriceSeries& series, bool showProgress) {
  ReaderSteps steps;
  steps.barRepair = false;
  steps.endDateStop = false;
  runReader(kTrace, request, series, showProgress, steps, [](ReaderContext& ctx) {
    ctx.normaliseDates();
    ctx.request[lr::NonDecimal] = Variant(int16_t{0});
    ctx.progress(0);
    std::string folder = CStr(ctx.request[lr::Folder]);
    folder = addSeparator(folder);
    const std::string symbol = CStr(ctx.request[lr::Symbol]);

    VandrelCompanion companion;
    companion.clear("General", "Status");
    companion.clear("Data", "MaxEntries");
    try {
      companion.start({"/c", "/p", folder, "/f", symbol});
    } catch (const RuntimeError&) {
      endWith("Vandrel did not start!", true);
    }
    const CompanionTimings& t = companionTimings();
    if (!companion.waitUntil(t.startWait, [&] { return !companion.read("General", "Status").empty(); }))
      endWith("Vandrel did not start as expected!", true);
    if (!companion.waitUntil(t.entriesWait, [&] { return !companion.read("Data", "MaxEntries").empty(); }))
      endWith("", true);

    const double announced = val(companion.read("Data", "MaxEntries"));
    if (announced > 0) {
      try {
        loadHost().setProgressMax(static_cast<float>(announced));
      } catch (const RuntimeError&) {
        // Only a display.
      }
    } else {
      showMessageBox("", "Data is not available for this security.", MsgButtons::Ok, MsgIcon::Critical);
      throw QuietEmpty{};
    }

    int misses = 0;
    const bool finished = companion.waitUntil(
        companion.followLimit(),
        [&] {
          if (companionFinished(companion.read("General", "Status"))) return true;
          if (!companion.running()) ++misses;
          return false;
        },
        [&] { return misses > 10 || AbortLoading(); });
    if (!finished) {
      // The companion went away without finishing, or the user stopped the
      // load: no message. A companion that runs on past the limit: the
      // warning that it cannot be used.
      if (misses > 10 || AbortLoading()) throw QuietEmpty{};
      endWith("", true);
    }

    double n = val(companion.read("Data", "MaxEntries"));
    const auto path = resolveFile(companion.workingFolder(), "~data.omg");
    if (!path) raise(err::FileNotFound);
    const std::string text = readWholeFile(*path);
    // The arrays are sized by the announced count, but never beyond the
    // lines written: a bogus count must not ask for gigabytes.
    const auto written = static_cast<double>(countLines(text));
    if (n > written) n = written;
    ctx.start(n);
    const int32_t pivot = readY2KPivot();
    OutputLines lines(text);
    PriceSeries& s = ctx.series;
    for (int i = 1; i <= ctx.capacity(); ++i) {
      std::string_view line;
      if (!lines.next(line)) break;  // fewer lines than announced: the bars read
      const std::vector<std::string> f = commaFields(line, 6);
      const int k = ctx.beginBar(i);
      s.dates[k] = barDate(f[0], pivot);
      s.open[k] = fixedPrice(val(f[1]));
      s.high[k] = fixedPrice(val(f[2]));
      s.low[k] = fixedPrice(val(f[3]));
      s.close[k] = fixedPrice(val(f[4]));
      s.volume[k] = fixedPrice(val(f[5]));
    }
    ctx.finish();
  });
}

}  // namespace hv
