#include "readers/record_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/runtime_error.h"

namespace hv {

RecordReader RecordReader::open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) raise(errno == EACCES ? err::PathFileAccess : err::FileNotFound);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    raise(err::FileNotFound);
  }
  // Read what is there: a file that grows or shrinks meanwhile gives the bytes
  // read up to its end, never more than the size it had.
  std::string bytes(static_cast<size_t>(st.st_size), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      raise(err::PathFileAccess);
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  ::close(fd);
  bytes.resize(done);
  return RecordReader(std::move(bytes));
}

int64_t RecordReader::wholeRecords(int64_t first, int64_t recordSize) const {
  if (recordSize <= 0 || first < 0 || first >= size()) return 0;
  return (size() - first) / recordSize;
}

const char* RecordReader::at(int64_t pos, int64_t width) const {
  if (!holds(pos, width)) raise(err::InputPastEnd);
  return bytes_.data() + pos;
}

int16_t RecordReader::i16(int64_t pos) const {
  const auto* p = reinterpret_cast<const unsigned char*>(at(pos, 2));
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

int32_t RecordReader::i32(int64_t pos) const {
  const auto* p = reinterpret_cast<const unsigned char*>(at(pos, 4));
  const uint32_t u = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                     (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  return static_cast<int32_t>(u);
}

float RecordReader::f32(int64_t pos) const {
  const uint32_t u = static_cast<uint32_t>(i32(pos));
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

std::string_view RecordReader::bytes(int64_t pos, int64_t width) const {
  return std::string_view(at(pos, width), static_cast<size_t>(width));
}

}  // namespace hv
