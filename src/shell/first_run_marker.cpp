#include "shell/first_run_marker.h"

#include <fstream>

#include "base/paths.h"
#include "base/runtime_error.h"

namespace hv {

namespace {

// Opened for reading and writing, as the marker is about to be written: a
// marker that could be read but not written would have the first-run
// question asked (and the settings deleted) at every start.
std::string readOrCreate(const std::string& path) {
  if (!fileExists(path)) {
    std::ofstream create(path, std::ios::binary | std::ios::app);
    if (!create) raise(err::PathFileAccess);
    return {};
  }
  std::fstream in(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!in) raise(err::PathFileAccess);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int32_t readFirstRunMarker(const std::string& path) {
  const std::string bytes = readOrCreate(path);
  if (bytes.size() < kFirstRunMarkerOffset + 4) return 0;
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[kFirstRunMarkerOffset + i]);
  return static_cast<int32_t>(v);
}

void writeFirstRunMarker(const std::string& path, int32_t value) {
  std::string bytes = readOrCreate(path);
  if (bytes.size() < kFirstRunMarkerOffset + 4) bytes.resize(kFirstRunMarkerOffset + 4, '\0');
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[kFirstRunMarkerOffset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  replaceFileContents(path, bytes);
}

}  // namespace hv
