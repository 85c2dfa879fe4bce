// Definition lines and list-file lines for the tests of the ASCII
// definitions editor.
#pragma once

#include <string>
#include <vector>

#include "opendialog/list_file_entry.h"

namespace hv::test {

// One ASCIIDef.txt line: Date, Open, High, Low, Close, Volume in columns 1
// to 6, comma delimited, from row startRow.
inline std::string definitionLine(const std::string& extension, const std::string& folder,
                                  const std::string& startRow = "1", const std::string& drive = "/") {
  return "\"" + extension + "\",\"" + drive + "\",\"" + folder +
         "\",\"0\",\"1\",\"3\",\"4\",\"5\",\"6\",\"7\",\"0\",\"0\",\"0\",\"0\",\"0\",\"" + startRow +
         "\",\"0\",\"3\",\"1\"\r\n";
}

// A list-file line of a security of a data source; for "ASCII" the
// definition index in field 11.
inline std::string listLine(const std::string& name, const std::string& format, const std::string& e = "") {
  ListFileEntry entry;
  entry.field(lfe::Security) = name;
  entry.field(lfe::FilePath) = "/data/";
  entry.field(lfe::Format) = format;
  entry.field(lfe::FileName) = name + ".txt";
  entry.field(lfe::E) = e;
  entry.field(lfe::Selected) = "0";
  return formatListFileEntry(entry) + "\r\n";
}

inline std::string listText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l;
  return text;
}

}  // namespace hv::test
