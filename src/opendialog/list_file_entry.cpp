#include "opendialog/list_file_entry.h"

#include "base/runtime_error.h"
#include "base/text.h"

namespace hv {

std::string formatListFileEntry(const ListFileEntry& entry) {
  std::string line;
  for (int n = 1; n <= ListFileEntry::kFields; ++n) {
    if (n > 1) line += ',';
    line += '"';
    if (n != lfe::EndDate) {
      for (char c : trimView(entry.field(n))) line += c == '"' ? '\'' : c;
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
  for (std::string& f : entry.fields) f = next();
  return entry;
}

}  // namespace hv
