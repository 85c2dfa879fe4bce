/*
 * A forward-only cursor over the text: next consumes one item together with its separator, so the
 * following call starts at the next item, while atEnd looks ahead without moving.
 */
#include "base/input_items.h"

namespace hv {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

// Once next has read the a of "a,", this is already true, so a loop testing it does not see the
// empty item after the comma.
bool InputItems::atEnd() const {
  for (size_t i = pos_; i < text_.size(); ++i)
    if (!isBlank(text_[i]) && !isLineEnd(text_[i])) return false;
  return true;
}

std::string InputItems::next() {
  while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
  std::string item;
  if (pos_ < text_.size() && text_[pos_] == '"') {
    const size_t close = text_.find('"', pos_ + 1);
    // An unclosed quote takes all the remaining text, commas and line ends included.
    const size_t end = close == std::string_view::npos ? text_.size() : close;
    item.assign(text_.substr(pos_ + 1, end - pos_ - 1));
    pos_ = close == std::string_view::npos ? text_.size() : close + 1;
    while (pos_ < text_.size() && text_[pos_] != ',' && !isLineEnd(text_[pos_])) ++pos_;
  } else {
    const size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !isLineEnd(text_[pos_])) ++pos_;
    std::string_view raw = text_.substr(start, pos_ - start);
    while (!raw.empty() && isBlank(raw.back())) raw.remove_suffix(1);
    item.assign(raw);
  }
  // The separator belongs to the item before it.
  if (pos_ < text_.size()) {
    if (text_[pos_] == '\r') {
      ++pos_;
      // Left behind, the line feed would be read as an extra empty item.
      if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    } else {
      ++pos_;  // a comma or a line feed
    }
  }
  return item;
}

}  // namespace hv
