#include "data/pending_readers.h"

#include <string>

#include "base/runtime_error.h"
#include "readers/load_host.h"
#include "platform/error_reporting.h"

namespace hv::pending {

namespace {

// The reader contract's failure path: the file cannot be found.
void unavailable(const char* readerName, PriceSeries& series, bool showProgress) {
  series.clear();
  if (showProgress) {
    try {
      loadHost().setProgressValue(0.0f);
    } catch (...) {
      // The progress bar is only a display.
    }
  }
  ReportUnexpectedError(std::string("frmLoadWindow: ") + readerName, err::FileNotFound);
}

}  // namespace

void LoadFileTC2000v4(LoadRequest&, PriceSeries& s, bool p) { unavailable("LoadFileTC2000v4", s, p); }
void LoadFileOD40(LoadRequest&, PriceSeries& s, bool p) { unavailable("LoadFileOD40", s, p); }

}  // namespace hv::pending
