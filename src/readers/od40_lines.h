// The text files the Omega DataManager 4.0 companion writes: lines ending
// CRLF, LF or CR, and the comma-separated fields of its bar lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace hv {

// The lines of a text, one at a time; a last line without its line end
// counts, an empty text has none.
class OutputLines {
 public:
  explicit OutputLines(std::string_view text) : text_(text) {}
  // The next line without its line end; false at the end of the text.
  bool next(std::string_view& line);

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// The number of lines of a text, as OutputLines gives them.
size_t countLines(std::string_view text);

// The first count fields of a comma-separated line (missing ones empty): a
// field ends at a comma or the end of the line; blanks and tabs around it
// are dropped; a field that opens with a double quote runs to the next
// double quote and is taken without the quotes (text after the closing
// quote up to the comma is ignored).
std::vector<std::string> commaFields(std::string_view line, size_t count);

}  // namespace hv
