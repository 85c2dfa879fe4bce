/*
 * Splits text into lines and a line into fields. countLines makes the same walk as a reader's own
 * OutputLines, so both agree on the number of lines. The lines are views into the caller's text,
 * which must outlive them.
 */
#include "readers/od40_lines.h"

#include "base/text.h"

namespace hv {

bool OutputLines::next(std::string_view& line) {
  if (pos_ >= text_.size()) return false;
  const size_t end = text_.find_first_of("\r\n", pos_);
  if (end == std::string_view::npos) {
    line = text_.substr(pos_);
    pos_ = text_.size();
    return true;
  }
  line = text_.substr(pos_, end - pos_);
  pos_ = end + 1;
  // A CRLF pair is one line end; without this step its LF would give an extra empty line.
  if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  return true;
}

size_t countLines(std::string_view text) {
  OutputLines lines(text);
  size_t n = 0;
  for (std::string_view line; lines.next(line);) ++n;
  return n;
}

std::vector<std::string> commaFields(std::string_view line, size_t count) {
  std::vector<std::string> fields;
  size_t p = 0;
  // A p equal to line.size() still gives a field, so "a," yields "a" and an empty one; size() + 1
  // ends the loop.
  while (fields.size() < count && p <= line.size()) {
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
    if (p < line.size() && line[p] == '"') {
      const size_t close = line.find('"', p + 1);
      const size_t stop = close == std::string_view::npos ? line.size() : close;
      fields.emplace_back(line.substr(p + 1, stop - p - 1));
      const size_t comma = line.find(',', stop);
      p = comma == std::string_view::npos ? line.size() + 1 : comma + 1;
    } else {
      const size_t comma = line.find(',', p);
      const size_t stop = comma == std::string_view::npos ? line.size() : comma;
      fields.emplace_back(trimView(line.substr(p, stop - p)));
      p = comma == std::string_view::npos ? line.size() + 1 : comma + 1;
    }
  }
  fields.resize(count);
  return fields;
}

}  // namespace hv
