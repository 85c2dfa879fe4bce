// The line rule of user-defined ASCII price files: a line ends at a carriage
// return, and a line feed right after it belongs to the line end; a line
// feed anywhere else stays inside the line; the last line may end without a
// line end (a line end at the very end starts no further line). Files are
// single-byte text, read as they are.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace hv {

// The next line of text from pos. False when pos is at the end of the text.
bool nextLine(std::string_view text, size_t& pos, std::string_view& line);

// A file read line by line through one buffer, so that a long file is never
// held in memory whole.
class ASCIILineReader {
 public:
  // Raises error 53 when the file cannot be opened.
  explicit ASCIILineReader(const std::string& path);
  // The next line, valid until the next call; false at the end of the file.
  // Raises error 75 when reading fails.
  bool next(std::string_view& line);

 private:
  void refill();

  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> file_;
  std::string buf_;
  size_t pos_ = 0, end_ = 0;
  bool eof_ = false;
};

}  // namespace hv
