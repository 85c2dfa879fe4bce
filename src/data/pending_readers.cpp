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

void LoadFileOD35(LoadRequest&, PriceSeries& s, bool p) { unavailable("LoadFileOD35", s, p); }
void LoadFileTSL(LoadRequest&, PriceSeries& s, bool p) { unavailable("LoadFileTSL", s, p); }

}  // namespace hv::pending
