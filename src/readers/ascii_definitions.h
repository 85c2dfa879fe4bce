// The user's ASCII price-file definitions. A definition (ASCIIType) ties one
// file extension and one folder (optionally with its sub-folders) to a line
// layout: which delimited column holds the date, time, prices and volume,
// the delimiter, the first data row and the date and time formats. All
// definitions live in ASCIIDef.txt in the program folder and, while the
// program runs, in the process-wide ASCIITypeTable. A definition's index in
// the table (its line among the file's non-blank lines) is its identity: the
// listing, the load request and the list files store it.
//
// ASCIIDef.txt: one definition per line, 19 fields, each written in double
// quotes and separated by commas, lines ending CRLF. The one parser here
// serves every reader of the file (the Open dialog's table and the
// definitions dialog).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

// Field indexes of a definition.
namespace adf {
inline constexpr int Extension = 0;          // "txt"; "?" and "*" are wildcards
inline constexpr int Drive = 1;              // only the definitions dialog uses it
inline constexpr int Folder = 2;             // full path of the price files
inline constexpr int IncludeSubFolders = 3;  // "1" or "0"
inline constexpr int Column1 = 4;            // column codes of file columns 1..10: Column1 + c - 1
inline constexpr int Column10 = 13;
inline constexpr int Delimiter = 14;         // "0" comma, "1" space, "2" tab
inline constexpr int StartRow = 15;          // first loaded line, 1-based physical line number
inline constexpr int DelimitersAsOne = 16;   // "1" or "0"
inline constexpr int DateFormat = 17;        // "0".."9"
inline constexpr int TimeFormat = 18;        // "0" hhmmss, "1" hhmm
inline constexpr int Count = 19;
}  // namespace adf

struct ASCIIType {
  std::array<std::string, adf::Count> fields;

  // Field 0..18; error 9 outside.
  std::string& operator[](int field);
  const std::string& operator[](int field) const;
  bool operator==(const ASCIIType&) const = default;
};

// All definitions, addressed by field (0..18) and zero-based definition
// index.
class ASCIITypeTable {
 public:
  std::vector<ASCIIType> definitions;

  int size() const { return static_cast<int>(definitions.size()); }
  // The highest definition index; below 0 with no definition.
  int highestIndex() const { return size() - 1; }
  // Error 9 for a field or definition index outside the table.
  const ASCIIType& definition(int index) const;
  const std::string& field(int field, int index) const { return definition(index)[field]; }
  std::string& field(int field, int index);
  void clear() {
    definitions.clear();
    skipped.clear();
  }
  // Definitions left out of every listing because a field that must be a
  // number is not (InitASCIIType marks them; index as definitions). They
  // keep their place, so the indices of the others stay as they are.
  std::vector<bool> skipped;
  bool usable(int index) const {
    return index < 0 || static_cast<size_t>(index) >= skipped.size() || !skipped[static_cast<size_t>(index)];
  }
};

// The process-wide table (filled by InitASCIIType, emptied when the windows
// that use it close).
ASCIITypeTable& asciiTypeTable();

// The definitions of ASCIIDef.txt's text: one per non-blank line, so that a
// damaged line never moves the definitions after it. Fields are split at
// commas outside double quotes; a quoted field loses its quotes ("" inside
// it is one quote) and may hold commas; an unquoted field loses the blanks
// around it. A line with fewer than 19 fields is padded with empty fields;
// fields after the 19th are ignored. Line ends may be CRLF, LF or CR.
// lineNumbers, when given, receives the 1-based line of each definition.
std::vector<ASCIIType> parseASCIIDefinitions(std::string_view text, std::vector<int>* lineNumbers = nullptr);
// Why a definition cannot be used: the first field that must be a number
// and is not ("its sub-folder flag \"x\" is not a number"); nullopt when
// it can be used.
std::optional<std::string> asciiDefinitionFault(const ASCIIType& definition);
// The text of ASCIIDef.txt for these definitions (empty for none).
std::string formatASCIIDefinitions(const std::vector<ASCIIType>& definitions);

// ASCIIDef.txt in the program folder.
std::string asciiDefinitionsPath();
// Replaces ASCIIDef.txt safely (work file renamed over it); error 75 when it
// cannot be written, the old file then unchanged.
void writeASCIIDefinitionsFile(const std::vector<ASCIIType>& definitions);

// Whether InitASCIIType tells the user of damaged definitions.
enum class DefinitionFaults {
  // One "Warning:" message naming every damaged line, once per program run
  // for a given text of the file: a file read again unchanged (the Open
  // dialog loads it each time it opens) is not reported again.
  Report,
  // No message (a reader filling the table for a chart's reload or watch,
  // which may run with nobody at the screen). The damage stays unreported
  // for the next Report.
  Quiet,
};

// Fills the table from ASCIIDef.txt, creating the file empty when it is
// missing. A file without definitions gives one placeholder definition with
// 19 empty fields. A definition with a field that must be a number and is
// not is marked skipped, and told as report says. Errors are reported
// ("modLoadRoutines: InitASCIIType: ") and leave the placeholder.
void InitASCIIType(DefinitionFaults report = DefinitionFaults::Report);
// InitASCIIType, quietly, unless the table holds definitions already (a
// reader that runs while the Open dialog is closed, e.g. a chart's reload).
void ensureASCIITypeTable();

// Whether the definition covers the folder: the folder equals the
// definition's folder, or lies below it when sub-folders are included; case
// is ignored. A definition without a folder or without an extension (such
// as the placeholder) covers no folder, and neither does one whose
// sub-folder flag is not a number.
bool definitionAppliesToFolder(const ASCIIType& definition, std::string_view folder);

}  // namespace hv
