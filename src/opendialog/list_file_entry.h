// One line of the recently-opened list (RL.txt) and of a favourites folder
// file (Favor<number>.txt): the 14 columns of a security grid row, each in
// double quotes, separated by commas:
//   "IBM","","","IBM","02-Jan-1990","","/data/","KR","IBM.PRO","","","","","0"
// The list files are read item by item with ListItemReader (the rule the
// folder list "Favor.txt" is read with too).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/input_items.h"

namespace hv {

struct ListFileEntry {
  static constexpr int kFields = 14;
  // Field n (1 to 14) is fields[n - 1]; it holds grid column n - 1.
  std::array<std::string, kFields> fields;

  std::string& field(int n) { return fields.at(static_cast<size_t>(n - 1)); }
  const std::string& field(int n) const { return fields.at(static_cast<size_t>(n - 1)); }
};

// Field numbers with a meaning of their own.
namespace lfe {
inline constexpr int Security = 1;
inline constexpr int EndDate = 6;     // always stored empty
inline constexpr int FilePath = 7;
inline constexpr int Format = 8;      // data-source code
inline constexpr int FileName = 9;
inline constexpr int E = 11;          // for "ASCII" entries the ASCII definition index
inline constexpr int Selected = 14;   // "0" as stored
}  // namespace lfe

// Why an entry cannot be stored so that it reads back unchanged: a field
// (the end date aside) holding a double quote, a carriage return or a line
// feed ("its file name holds a double quote"); nullopt when it can. Such an
// entry is refused with a message, never stored changed.
std::optional<std::string> listFileEntryFault(const ListFileEntry& entry);

// The line text (without its line end): every field trimmed of surrounding
// blanks, the end date stored empty. Callers refuse entries with a fault
// first; should one get here, a double quote is written as a single quote
// and a line end as a blank, so the file at least keeps one entry a line.
std::string formatListFileEntry(const ListFileEntry& entry);

// Reads comma-separated items from the text of a list file: items are
// separated by commas and line ends (CR LF, LF or CR); blanks before an item
// are skipped; an item opening with a double quote runs to the next double
// quote (anything after it up to the separator is ignored), any other item
// to the next comma or line end, without its trailing blanks. Records need
// not coincide with lines.
class ListItemReader {
 public:
  // Keeps its own copy of the text (move the file's bytes in).
  explicit ListItemReader(std::string text) : owned_(std::move(text)), items_(owned_) {}
  ListItemReader(const ListItemReader&) = delete;
  ListItemReader& operator=(const ListItemReader&) = delete;
  // True when only blanks and line ends remain (tested before a record).
  bool atEnd() const { return items_.atEnd(); }
  // The next item; raises error 62 (input past end of file) when atEnd().
  std::string next();
  // The next 14 items as an entry; error 62 when the text ends inside it.
  ListFileEntry nextEntry();

 private:
  std::string owned_;
  InputItems items_;
};

}  // namespace hv
