/*
 * Turns a 14-field entry into one line of quoted items and reads such entries back item by item.
 * The fault check and the formatter walk the fields alike, trimming each and passing over the end
 * date's text.
 */
#include "opendialog/list_file_entry.h"

#include "base/runtime_error.h"
#include "base/text.h"

namespace hv {

std::optional<std::string> listFileEntryFault(const ListFileEntry& entry) {
  for (int n = 1; n <= ListFileEntry::kFields; ++n) {
    if (n == lfe::EndDate) continue;
    const std::string_view v = trimView(entry.field(n));
    const char* what = n == lfe::Security ? "name" : n == lfe::FilePath ? "folder" : n == lfe::FileName ? "file name" : "listing";
    if (v.find('"') != std::string_view::npos) return std::string("its ") + what + " holds a double quote";
    if (v.find_first_of("\r\n") != std::string_view::npos) return std::string("its ") + what + " holds a line end";
  }
  return std::nullopt;
}

std::string formatListFileEntry(const ListFileEntry& entry) {
  std::string line;
  for (int n = 1; n <= ListFileEntry::kFields; ++n) {
    if (n > 1) line += ',';
    line += '"';
    if (n != lfe::EndDate) {
      // A double quote left inside would end the item early on reading, and the reader would drop
      // the rest up to the comma.
      for (char c : trimView(entry.field(n))) line += c == '"' ? '\'' : (c == '\r' || c == '\n') ? ' ' : c;
    }
    line += '"';
  }
  return line;
}

std::string ListItemReader::next() {
  // Blank lines at the very end hold no item: a record cut short there is
  // past the end, as atEnd says.
  if (atEnd()) raise(err::InputPastEnd);
  return items_.next();
}

ListFileEntry ListItemReader::nextEntry() {
  ListFileEntry entry;
  // Items fill the fields in order; a raise midway leaves the caller without a half-filled entry.
  for (std::string& f : entry.fields) f = next();
  return entry;
}

}  // namespace hv
