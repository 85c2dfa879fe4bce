// The line rule of user-defined ASCII price files: a line ends at a carriage
// return, and a line feed right after it belongs to the line end; a line
// feed anywhere else stays inside the line; the last line may end without a
// line end (a line end at the very end starts no further line). Files are
// single-byte text, read as they are.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace hv {

// The next line of text from pos. False when pos is at the end of the text.
bool nextLine(std::string_view text, size_t& pos, std::string_view& line);

// What the lines of a run of whole lines (as ASCIILineReader::nextBlock
// gives) hold, taken in one walk: how many lines and non-empty lines, and
// whether every line is plain, that is holds neither a line feed nor a double
// quote. The counts are those of nextLine over the run when it is plain.
struct LineTally {
  int64_t lines = 0;
  int64_t nonEmpty = 0;
  bool plain = true;
};
LineTally tallyLines(std::string_view block);

// A file read line by line through one buffer, so that a long file is never
// held in memory whole.
class ASCIILineReader {
 public:
  // Raises error 53 when the file does not exist or is no regular file, 75
  // when it may not be read.
  // bufferSize: the first size of the read buffer (tests make it small).
  explicit ASCIILineReader(const std::string& path, size_t bufferSize = 256 * 1024);
  // The next line, valid until the next call; false at the end of the file.
  // Raises error 75 when reading fails.
  bool next(std::string_view& line);
  // The next run of whole lines, at least one, up to and with the last line
  // end in the buffer (at the end of the file, the rest of it): nextLine over
  // it gives the lines next() would give one by one. Valid until the next
  // call; false at the end of the file. Calls may mix with next().
  bool nextBlock(std::string_view& block);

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
