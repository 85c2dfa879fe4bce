#include "data/load_dispatcher.h"

#include "base/paths.h"
#include "base/text.h"
#include "base/variant.h"
#include "data/pending_readers.h"
#include "platform/message_box.h"

namespace hv {

namespace {

// In the order they are tested; codes compare whole ("TC" is not "TC4").
constexpr DataSourceReader kReaders[] = {
    {"AIQ", LoadFileAIQ},                {"CSI", LoadFileCSI},            {"KR", LoadFileKR},
    {"BR", LoadFileBR},                  {"MS", LoadFileMS},     {"TC", LoadFileTC2000},
    {"TC4", LoadFileTC2000v4},  {"ASCII", LoadFileASCII},        {"OD35", pending::LoadFileOD35},
    {"OD40", LoadFileOD40},     {"TSL", pending::LoadFileTSL},   {"TT", LoadFileTT},
    {"TS", LoadFileTS},                  {"ITS", LoadFileITS},
};

// The series a load is filling, or nullptr when none runs.
const PriceSeries*& activeSeries() {
  static const PriceSeries* series = nullptr;
  return series;
}

class LoadScope {
 public:
  explicit LoadScope(const PriceSeries& s) { activeSeries() = &s; }
  ~LoadScope() { activeSeries() = nullptr; }
  LoadScope(const LoadScope&) = delete;
  LoadScope& operator=(const LoadScope&) = delete;
};

}  // namespace

const DataSourceReader* findDataSourceReader(std::string_view code) {
  for (const DataSourceReader& r : kReaders) {
    if (iequals(code, r.code)) return &r;
  }
  return nullptr;
}

bool loadInProgress() { return activeSeries() != nullptr; }

namespace {
// True, after emptying the caller's series, when another load runs. The
// arrays that load is filling are never touched.
bool refuseSecondLoad(PriceSeries& series) {
  if (!loadInProgress()) return false;
  if (activeSeries() != &series) series.clear();
  return true;
}
}  // namespace

void runReader(ReaderFn reader, LoadRequest& request, PriceSeries& series, bool showProgress) {
  if (refuseSecondLoad(series)) return;
  LoadScope scope(series);
  try {
    reader(request, series, showProgress);
  } catch (...) {
    // Readers report their own failures; what escapes one must not leave a
    // half-filled series behind.
    series.clear();
  }
}

void LoadFile(LoadRequest& request, PriceSeries& series, bool showProgress) {
  if (refuseSecondLoad(series)) return;
  const DataSourceReader* entry = nullptr;
  try {
    entry = findDataSourceReader(CStr(request[lr::DataSource]));
  } catch (...) {
    // An item 1 that is no text is no known code either.
  }
  if (!entry) {
    showMessageBox("", "Unknown Data Format!");
    series.clear();
    return;
  }
  runReader(entry->reader, request, series, showProgress);
}

std::string AddBackslash(std::string& path) {
  path = addSeparator(path);
  return path;
}

std::string FileNameFromPath(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace hv
