// Items of a text written as comma-separated fields (the list files and the
// exported records): an item in double quotes runs to the next quote, and
// anything after it up to the separator is ignored; any other item runs to
// the next comma or line end, without its blanks. A comma, a line feed or a
// CR LF pair ends an item; records need not coincide with lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hv {

class InputItems {
 public:
  // Reads from the text, which must outlive the reader.
  explicit InputItems(std::string_view text) : text_(text) {}
  // True when only blanks and line ends remain.
  bool atEnd() const;
  // The next item (empty at the end).
  std::string next();

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace hv
