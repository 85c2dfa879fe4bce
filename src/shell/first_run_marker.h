// The first-run marker HVinit.txt in the program folder, read and written as
// raw bytes: a 32-bit little-endian integer at byte offset 144 holds 1 once
// the first-run question has been asked. Any other value, or a file too
// short to hold it, means the question is still to be asked.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

inline constexpr size_t kFirstRunMarkerOffset = 144;
inline constexpr int32_t kFirstRunAsked = 1;

// The value at offset 144 (0 when the file is shorter). A missing file is
// created empty. Raises error 75 when the file cannot be opened for reading
// and writing, or created.
int32_t readFirstRunMarker(const std::string& path);

// Writes value at offset 144, extending the file with zero bytes when it is
// shorter and keeping every other byte. The file is replaced whole, never
// left half written. Raises error 75 when it cannot be written.
void writeFirstRunMarker(const std::string& path, int32_t value = kFirstRunAsked);

}  // namespace hv
