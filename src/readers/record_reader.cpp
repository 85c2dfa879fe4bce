/*
 * Serves bytes at any file position from a cached window that is refilled when a read falls
 * outside it. A reader either has a descriptor or, with fd_ at -1, keeps the complete contents in
 * the window. Even const reads move the window, so threads must not use one reader together;
 * sharing gives each its own.
 */
#include "readers/record_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "base/runtime_error.h"

namespace hv {

namespace {
// Bytes fetched per window move: large enough that a sequential read of
// fixed records costs few system calls, small enough to stay in cache.
constexpr size_t kWindowSize = 64 * 1024;
}  // namespace

OpenedFile openRegularFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) raise(errno == EACCES ? err::PathFileAccess : err::FileNotFound);
  struct stat st {};
  // A directory also opens read-only, so success above does not prove a regular file. Checking the
  // descriptor, not the path, tests the very file that was opened.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    raise(err::FileNotFound);
  }
  return {fd, static_cast<int64_t>(st.st_size)};
}

RecordReader RecordReader::open(const std::string& path) {
  const OpenedFile f = openRegularFile(path);
  return RecordReader(f.fd, f.size);
}

RecordReader::RecordReader(int fd, int64_t size) : fd_(fd), size_(size) {}

RecordReader::RecordReader(std::string bytes)
    : size_(static_cast<int64_t>(bytes.size())), window_(std::move(bytes)) {}

RecordReader RecordReader::sharing() const {
  // Without a descriptor there is nothing to share, so the new reader gets a copy of the bytes.
  if (fd_ < 0) return RecordReader(window_);
  RecordReader r(fd_, size_);
  r.ownsFd_ = false;
  return r;
}

RecordReader::RecordReader(RecordReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      ownsFd_(other.ownsFd_),
      size_(other.size_),
      window_(std::move(other.window_)),
      windowStart_(other.windowStart_) {}

RecordReader::~RecordReader() {
  if (fd_ >= 0 && ownsFd_) ::close(fd_);
}

int64_t RecordReader::wholeRecords(int64_t first, int64_t recordSize) const {
  if (recordSize <= 0 || first < 0 || first >= size_) return 0;
  // Division drops a partial record: 1000 bytes, first 48 and records of 24 bytes give 39.
  return (size_ - first) / recordSize;
}

size_t RecordReader::readAt(int64_t pos, char* out, size_t n) const {
  size_t done = 0;
  while (done < n) {
    // pread takes its own position and leaves the file offset alone, so readers sharing the
    // descriptor do not disturb each other. It may return fewer bytes than asked, hence the loop.
    const ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(pos) + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) raise(err::PathFileAccess);
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

const char* RecordReader::moveWindow(int64_t pos, int64_t width) const {
  if (!holds(pos, width)) raise(err::InputPastEnd);
  if (fd_ < 0) raise(err::InputPastEnd);
  // A request wider than the usual window enlarges it, and the file's end cuts it short: at
  // position 90000 of 100000 bytes, 10000 are fetched.
  const size_t want = static_cast<size_t>(std::max<int64_t>(width, static_cast<int64_t>(kWindowSize)));
  window_.resize(std::min<size_t>(want, static_cast<size_t>(size_ - pos)));
  windowStart_ = pos;
  // After a short read, trimming to the count keeps at from serving bytes that were never filled.
  window_.resize(readAt(pos, window_.data(), window_.size()));
  // The file shrank since it was opened.
  if (static_cast<int64_t>(window_.size()) < width) raise(err::InputPastEnd);
  return window_.data();
}

int16_t RecordReader::i16(int64_t pos) const { return le16(at(pos, 2)); }

int32_t RecordReader::i32(int64_t pos) const { return le32(at(pos, 4)); }

float RecordReader::f32(int64_t pos) const { return leF32(at(pos, 4)); }

std::string RecordReader::readAll() const {
  if (fd_ < 0) return window_;
  std::string all(static_cast<size_t>(size_), '\0');
  // A file that has shrunk gives a shorter string here, not an error.
  all.resize(readAt(0, all.data(), all.size()));
  return all;
}

}  // namespace hv
