// The data-file watch of a chart: every RT_UpdateSec seconds the window
// compares the data file's time stamp and length with the ones it remembered
// and reloads the chart when either differs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/item_array.h"

namespace hv {

struct FileStamp {
  int64_t time = 0;    // last write, in the file system's clock ticks
  int64_t length = 0;  // bytes
  bool operator==(const FileStamp&) const = default;
};

// The chart's data file: item 5 followed by item 6, found ignoring letter
// case; empty when the name is no plain file name or nothing is there.
std::optional<std::string> chartDataFile(const ItemArray& ppv);
// The stamp of a file; empty when it cannot be examined.
std::optional<FileStamp> fileStamp(const std::string& path);

// What one watch tick does.
enum class WatchDecision { Unchanged, Reload, Unreadable };
// Compares the file now with the remembered stamp (none remembered counts as
// changed). On Reload the remembered stamp becomes the new one, so a reload
// that fails is not repeated until the file changes again.
WatchDecision checkDataFile(const ItemArray& ppv, std::optional<FileStamp>& remembered);

// The watch interval in milliseconds from item 120 (seconds, 0 to 999);
// 0 stops the watch.
int64_t watchIntervalMs(const ItemArray& ppv);

}  // namespace hv
