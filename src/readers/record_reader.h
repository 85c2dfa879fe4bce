// Byte-position access to a whole price file, little-endian, as the
// fixed-record readers use it. The file is opened read-only, read at once and
// closed again, so no reader holds a file open past its own call. Every read
// is bounds-checked: a read past the end of the file raises error 62 (input
// past end of file) instead of returning stale or zero bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

class RecordReader {
 public:
  // The file's bytes. Raises error 53 when the file does not exist or is not
  // a regular file, 75 when it cannot be read.
  static RecordReader open(const std::string& path);
  // Over bytes already in memory (tests, fuzzing).
  explicit RecordReader(std::string bytes) : bytes_(std::move(bytes)) {}

  int64_t size() const { return static_cast<int64_t>(bytes_.size()); }
  // True when bytes pos .. pos+width-1 (0-based) lie inside the file.
  bool holds(int64_t pos, int64_t width) const {
    return pos >= 0 && width >= 0 && pos <= size() && width <= size() - pos;
  }
  // The number of whole records of recordSize bytes from byte first on.
  int64_t wholeRecords(int64_t first, int64_t recordSize) const;

  // Values at a 0-based byte position; error 62 when they do not fit.
  int16_t i16(int64_t pos) const;
  int32_t i32(int64_t pos) const;
  float f32(int64_t pos) const;  // IEEE single
  std::string_view bytes(int64_t pos, int64_t width) const;
  const std::string& all() const { return bytes_; }

 private:
  const char* at(int64_t pos, int64_t width) const;
  std::string bytes_;
};

}  // namespace hv
