/*
 * Keeps the shared table of ASCII file definitions, stored in ASCIIDef.txt as one line of
 * comma-separated fields each. InitASCIIType resets the table, reads and parses the file, tests
 * the numeric fields of each definition and then replaces the table's list, marking the damaged
 * entries instead of removing them. formatASCIIDefinitions writes the form that
 * parseASCIIDefinitions reads. The table has to be filled, by InitASCIIType or
 * ensureASCIITypeTable, before an entry is asked for, since an index outside it raises an error.
 */
#include "readers/ascii_definitions.h"

#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "base/variant.h"
#include "platform/program_folder.h"
#include "platform/error_reporting.h"
#include "platform/message_box.h"

namespace hv {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The fields of one definition line.
ASCIIType parseLine(std::string_view line) {
  ASCIIType def;
  int f = 0;
  size_t i = 0;
  // Fields past adf::Count are ignored, and those a short line lacks stay as ASCIIType made them.
  while (f < adf::Count) {
    while (i < line.size() && isBlank(line[i])) ++i;
    std::string value;
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (i < line.size()) {
        if (line[i] == '"') {
          // A doubled quote stands for one and does not end the field: "a ""b""" is read as a "b".
          // A field whose closing quote is absent runs to the end of the line.
          if (i + 1 < line.size() && line[i + 1] == '"') {
            value += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value += line[i++];
      }
      // Whatever stands between the closing quote and the comma is dropped.
      while (i < line.size() && line[i] != ',') ++i;
    } else {
      const size_t start = i;
      while (i < line.size() && line[i] != ',') ++i;
      // Only unquoted text is trimmed; blanks inside quotes belong to the value.
      value = trim(line.substr(start, i - start));
    }
    def.fields[static_cast<size_t>(f++)] = std::move(value);
    // After a final comma the loop runs once more and stores an empty field.
    if (i >= line.size()) break;
    ++i;  // the comma
  }
  return def;
}

}  // namespace

std::string& ASCIIType::operator[](int field) {
  // Tested before the cast, which would turn a negative number into a huge index.
  if (field < 0 || field >= adf::Count) raise(err::SubscriptOutOfRange);
  return fields[static_cast<size_t>(field)];
}

const std::string& ASCIIType::operator[](int field) const {
  if (field < 0 || field >= adf::Count) raise(err::SubscriptOutOfRange);
  return fields[static_cast<size_t>(field)];
}

const ASCIIType& ASCIITypeTable::definition(int index) const {
  if (index < 0 || index >= size()) raise(err::SubscriptOutOfRange);
  return definitions[static_cast<size_t>(index)];
}

std::string& ASCIITypeTable::field(int field, int index) {
  // Only index is tested here; the field number is tested by ASCIIType's own operator.
  if (index < 0 || index >= size()) raise(err::SubscriptOutOfRange);
  return definitions[static_cast<size_t>(index)][field];
}

ASCIITypeTable& asciiTypeTable() {
  static ASCIITypeTable table;
  return table;
}

// Line numbers are appended in step with the definitions, so lineNumbers should come in empty.
// Blank lines give no definition but are counted, which keeps the numbers equal to those an editor
// shows.
std::vector<ASCIIType> parseASCIIDefinitions(std::string_view text, std::vector<int>* lineNumbers) {
  std::vector<ASCIIType> defs;
  size_t pos = 0;
  int lineNo = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    ++lineNo;
    if (!trimView(line).empty()) {
      defs.push_back(parseLine(line));
      if (lineNumbers) lineNumbers->push_back(lineNo);
    }
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
  return defs;
}

// Names the first field in the table's order that is no number; later ones go unmentioned until it
// is mended. Text fields such as the folder are not tested.
std::optional<std::string> asciiDefinitionFault(const ASCIIType& definition) {
  struct Numeric {
    int field;
    const char* name;
  };
  static const Numeric numeric[] = {
      {adf::IncludeSubFolders, "sub-folder flag"}, {adf::Column1, "column 1 code"}, {adf::Column1 + 1, "column 2 code"},
      {adf::Column1 + 2, "column 3 code"},         {adf::Column1 + 3, "column 4 code"},
      {adf::Column1 + 4, "column 5 code"},         {adf::Column1 + 5, "column 6 code"},
      {adf::Column1 + 6, "column 7 code"},         {adf::Column1 + 7, "column 8 code"},
      {adf::Column1 + 8, "column 9 code"},         {adf::Column10, "column 10 code"},
      {adf::StartRow, "start row"},                {adf::DelimitersAsOne, "delimiters-as-one flag"},
      {adf::DateFormat, "date format"},            {adf::TimeFormat, "time format"},
  };
  for (const Numeric& n : numeric) {
    try {
      // The value is dropped: only whether the conversion raises an error matters.
      CLng(Variant(definition[n.field]));
    } catch (const RuntimeError&) {
      return std::string("its ") + n.name + " \"" + definition[n.field] + "\" is not a number";
    }
  }
  return std::nullopt;
}

// Every field is quoted and inner quotes are doubled, so commas, quotes and outer blanks come back
// unchanged when the text is parsed.
std::string formatASCIIDefinitions(const std::vector<ASCIIType>& definitions) {
  std::string out;
  for (const ASCIIType& def : definitions) {
    for (int f = 0; f < adf::Count; ++f) {
      if (f > 0) out += ',';
      out += '"';
      for (char c : def[f]) {
        if (c == '"') out += "\"\"";
        else if (c == '\r' || c == '\n') out += ' ';  // a line end would split the definition
        else out += c;
      }
      out += '"';
    }
    out += kNewLine;
  }
  return out;
}

std::string asciiDefinitionsPath() { return programFile("ASCIIDef.txt"); }

void writeASCIIDefinitionsFile(const std::vector<ASCIIType>& definitions) {
  replaceFileContents(asciiDefinitionsPath(), formatASCIIDefinitions(definitions));
}

namespace {

// The file (path and text) whose damaged lines were last shown: the same
// text read again is not shown again.
struct ReportedFile {
  std::string path, text;
};
std::optional<ReportedFile>& reportedDefinitions() {
  static std::optional<ReportedFile> reported;
  return reported;
}

// The whole text is compared, so a file that was edited but is still damaged is shown again.
bool alreadyReported(const std::string& path, const std::string& text) {
  const std::optional<ReportedFile>& r = reportedDefinitions();
  return r && r->path == path && r->text == text;
}

}  // namespace

void InitASCIIType(DefinitionFaults report) {
  ASCIITypeTable& table = asciiTypeTable();
  // Set before anything can fail: with an empty or unreadable file the table still holds one blank
  // definition, and ensureASCIITypeTable does not read again.
  table.definitions.assign(1, ASCIIType{});
  guarded("modLoadRoutines: InitASCIIType: ", [&] {
    const std::string path = asciiDefinitionsPath();
    if (!fileExists(path)) replaceFileContents(path, {});
    std::string text = readWholeFile(path);
    std::vector<int> lines;
    std::vector<ASCIIType> defs = parseASCIIDefinitions(text, &lines);
    if (defs.empty()) return;
    // A damaged definition is skipped on its own; the others are used.
    std::vector<bool> skipped(defs.size(), false);
    std::string faults;
    for (size_t i = 0; i < defs.size(); ++i) {
      if (const auto fault = asciiDefinitionFault(defs[i])) {
        skipped[i] = true;
        faults += "\nLine " + std::to_string(lines[i]) + " (\"*." + defs[i][adf::Extension] + "\"): " + *fault + ".";
      }
    }
    // Both lists are replaced together because skipped is matched to definitions by index.
    table.definitions = std::move(defs);
    table.skipped = std::move(skipped);
    if (faults.empty() || report == DefinitionFaults::Quiet || alreadyReported(path, text)) return;
    // Noted before the box opens, so the same text read while it is up is not shown twice. A quiet
    // run returns above without noting it, which leaves the warning to a later run that may show
    // it.
    reportedDefinitions() = ReportedFile{path, std::move(text)};
    showMessageBox("Warning:", "These ASCII file definitions in " + path + " cannot be used and are skipped:" + faults);
  });
}

void ensureASCIITypeTable() {
  // Quiet, so that a mere look-up does not bring up the warning.
  if (asciiTypeTable().size() == 0) InitASCIIType(DefinitionFaults::Quiet);
}

bool definitionAppliesToFolder(const ASCIIType& definition, std::string_view folder) {
  const std::string_view own = trimView(definition[adf::Folder]);
  if (own.empty() || trimView(definition[adf::Extension]).empty()) return false;
  // With a separator ending both paths, a definition for C:\Data does not take in C:\Database.
  const std::string d = addSeparator(own);
  const std::string f = addSeparator(folder);
  int32_t includeSubFolders;
  try {
    includeSubFolders = CLng(Variant(definition[adf::IncludeSubFolders]));
  } catch (const RuntimeError&) {
    return false;  // a damaged definition covers no folder
  }
  // Zero asks for the very same folder; any other number, 1 or -1 alike, also takes in the folders
  // below it.
  if (includeSubFolders == 0) return iequals(f, d);
  return istartsWith(f, d);
}

}  // namespace hv
