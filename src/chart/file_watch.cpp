/*
 * Decides whether a chart's data file changed: the items give a path, the path a stamp, which is
 * compared with the one the caller keeps between ticks.
 */
#include "chart/file_watch.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/paths.h"
#include "base/variant.h"
#include "chart/ppv.h"

namespace hv {

std::optional<std::string> chartDataFile(const ItemArray& p) {
  const std::string name = CStr(p[ppv::FileName]);
  if (!isPlainFileName(name)) return std::nullopt;
  return resolveFile(CStr(p[ppv::Folder]), name);
}

std::optional<FileStamp> fileStamp(const std::string& path) {
  // With ec passed, a missing file yields an empty stamp instead of an exception.
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  const auto length = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  return FileStamp{static_cast<int64_t>(time.time_since_epoch().count()), static_cast<int64_t>(length)};
}

WatchDecision checkDataFile(const ItemArray& p, std::optional<FileStamp>& remembered) {
  const std::optional<std::string> path = chartDataFile(p);
  if (!path) return WatchDecision::Unreadable;
  const std::optional<FileStamp> now = fileStamp(*path);
  // The remembered stamp stays, so a file that comes back with the same stamp counts as Unchanged.
  if (!now) return WatchDecision::Unreadable;
  if (remembered && *remembered == *now) return WatchDecision::Unchanged;
  remembered = now;
  return WatchDecision::Reload;
}

int64_t watchIntervalMs(const ItemArray& p) {
  const double seconds = Val(p[ppv::RT_UpdateSec]);
  // Written negated so that NaN also gives 0.
  if (!(seconds > 0)) return 0;
  // Capped before the cast: 0.5 gives 500, 5000 gives 999000.
  return static_cast<int64_t>(std::min(seconds, 999.0) * 1000);
}

}  // namespace hv
