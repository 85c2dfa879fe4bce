// A file's replacement written in pieces, so that a large file is never
// held whole in memory and a failure never leaves the original half written
// (replaceFileContents in paths.h is the one-piece form).
#pragma once

#include <string>
#include <string_view>

namespace hv {

// The pieces go (buffered) to a work file beside the target, and commit()
// flushes it to disk and renames it over the target. Until then the target
// is untouched; a writer destroyed without commit (an error or a cancel
// part-way) removes its work file. Raises error 75 when the work file
// cannot be made, written or renamed (the work file is then removed).
class ReplacingFile {
 public:
  // Pieces are gathered up to this size; a piece as large goes to the file
  // as it is.
  static constexpr size_t kBufferBytes = size_t{1} << 20;

  explicit ReplacingFile(const std::string& path);
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  void write(std::string_view bytes);
  void commit();
  const std::string& workPath() const { return tmp_; }

 private:
  void flush();
  void writeOut(std::string_view bytes);
  [[noreturn]] void fail();

  std::string path_;
  std::string tmp_;
  int fd_ = -1;
  std::string buffer_;
};

}  // namespace hv
