/*
 * Gathers pieces in memory and passes them to a work file that takes the target's place in one
 * rename. fd_ and tmp_ carry the state: an open descriptor means writing is still allowed, and a
 * non-empty name means a work file remains to be deleted. After a commit or a failure both are
 * reset, so further writes raise and the destructor has nothing to do.
 */
#include "base/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/runtime_error.h"

namespace hv {

ReplacingFile::ReplacingFile(const std::string& path) : path_(path) {
  const size_t slash = path.rfind('/');
  // The work file shares the target's folder because rename cannot cross file systems. For
  // "data/a.txt" and process 12 the first name tried is "data/.a.txt.tmp12_0".
  const std::string dir = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // A fresh work file beside the original (O_EXCL: never clobbers a file).
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    tmp_ = dir + "." + base + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
    fd_ = ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // Only a name already taken is worth another attempt.
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    tmp_.clear();
    raise(err::PathFileAccess);
  }
  struct stat st {};
  // The rename puts a new file in place, so an existing target's permission bits are copied to it
  // here.
  if (::stat(path.c_str(), &st) == 0) ::fchmod(fd_, st.st_mode & 07777);
  buffer_.reserve(kBufferBytes);
}

ReplacingFile::~ReplacingFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!tmp_.empty()) ::unlink(tmp_.c_str());
}

void ReplacingFile::fail() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!tmp_.empty()) ::unlink(tmp_.c_str());
  tmp_.clear();
  raise(err::PathFileAccess);
}

void ReplacingFile::writeOut(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take only part of the bytes, so the loop goes on from where it stopped.
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail();
    }
    done += static_cast<size_t>(n);
  }
}

void ReplacingFile::flush() {
  writeOut(buffer_);
  buffer_.clear();
}

void ReplacingFile::write(std::string_view bytes) {
  if (fd_ < 0) raise(err::PathFileAccess);
  // Flushing first keeps the pieces in order when a large one bypasses the buffer.
  if (buffer_.size() + bytes.size() > kBufferBytes) flush();
  if (bytes.size() >= kBufferBytes) {
    writeOut(bytes);
    return;
  }
  buffer_.append(bytes);
}

void ReplacingFile::commit() {
  if (fd_ < 0) raise(err::PathFileAccess);
  flush();
  // The data must be on disk before the rename, or a crash could leave the target's name on
  // incomplete contents.
  bool ok = ::fsync(fd_) == 0;
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  if (ok && ::rename(tmp_.c_str(), path_.c_str()) != 0) ok = false;
  if (!ok) fail();
  tmp_.clear();
}

}  // namespace hv
