// Byte-position access to a price file, little-endian, as the fixed-record
// readers use it. The file is opened read-only and held open until the
// reader is destroyed (every way out of a reader closes it); bytes come
// through a small window that moves with the reads, so a large file costs
// no more memory than the bars it yields. Every read is bounds-checked: a
// read past the end of the file (also of a file that shrank meanwhile)
// raises error 62 (input past end of file) instead of returning stale bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace hv {

// Little-endian values from bytes already checked to be there (a record
// fetched whole with RecordReader::bytes).
inline int16_t le16(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return static_cast<int16_t>(static_cast<uint16_t>(u[0] | (u[1] << 8)));
}
inline int32_t le32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return static_cast<int32_t>(static_cast<uint32_t>(u[0]) | (static_cast<uint32_t>(u[1]) << 8) |
                              (static_cast<uint32_t>(u[2]) << 16) | (static_cast<uint32_t>(u[3]) << 24));
}
inline float leF32(const char* p) {
  const uint32_t u = static_cast<uint32_t>(le32(p));
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

// A regular file opened read-only, with its length: the descriptor for the
// caller to close. Raises error 53 when the file does not exist or is not a
// regular file, 75 when it cannot be read.
struct OpenedFile {
  int fd;
  int64_t size;
};
OpenedFile openRegularFile(const std::string& path);

class RecordReader {
 public:
  // Opens the file. Raises error 53 when it does not exist or is not a
  // regular file, 75 when it cannot be read.
  static RecordReader open(const std::string& path);
  // Over bytes already in memory (tests, fuzzing).
  explicit RecordReader(std::string bytes);
  RecordReader(RecordReader&& other) noexcept;
  RecordReader& operator=(RecordReader&&) = delete;
  RecordReader(const RecordReader&) = delete;
  ~RecordReader();

  // A reader of the same open file with a window of its own, for reading
  // parts of the file at once (one reader a part); valid while this one
  // lives, which keeps the file open.
  RecordReader sharing() const;

  // The file's length when it was opened.
  int64_t size() const { return size_; }
  // True when bytes pos .. pos+width-1 (0-based) lie inside the file.
  bool holds(int64_t pos, int64_t width) const {
    return pos >= 0 && width >= 0 && pos <= size_ && width <= size_ - pos;
  }
  // The number of whole records of recordSize bytes from byte first on.
  int64_t wholeRecords(int64_t first, int64_t recordSize) const;

  // Values at a 0-based byte position; error 62 when they do not fit.
  int16_t i16(int64_t pos) const;
  int32_t i32(int64_t pos) const;
  float f32(int64_t pos) const;  // IEEE single
  // width bytes from pos; valid until the next read.
  std::string_view bytes(int64_t pos, int64_t width) const {
    return std::string_view(at(pos, width), static_cast<size_t>(width));
  }
  // The whole file (text formats).
  std::string readAll() const;

 private:
  RecordReader(int fd, int64_t size);
  // Inline for the bytes already in the window (the window lies inside the
  // file as it was read); moving the window is out of line.
  const char* at(int64_t pos, int64_t width) const {
    if (pos >= windowStart_ && width >= 0 && width <= windowStart_ + static_cast<int64_t>(window_.size()) - pos)
      return window_.data() + (pos - windowStart_);
    return moveWindow(pos, width);
  }
  const char* moveWindow(int64_t pos, int64_t width) const;
  // Reads up to n bytes at pos into out; the count read.
  size_t readAt(int64_t pos, char* out, size_t n) const;

  int fd_ = -1;  // -1: the window holds the whole file
  bool ownsFd_ = true;
  int64_t size_ = 0;
  mutable std::string window_;
  mutable int64_t windowStart_ = 0;
};

}  // namespace hv
