/*
 * Cuts a price file's text into lines with nextLine, splits each at its bare line feeds or strips
 * its double quotes, and writes the joined result back over the file.
 */
#include "readers/ascii_normalise.h"

#include "base/paths.h"
#include "base/text.h"
#include "readers/ascii_lines.h"

namespace hv {

namespace {

void appendLine(std::string& out, std::string_view line) {
  if (line.empty()) return;  // a normalised file holds no empty line
  out += line;
  out += kNewLine;
}

}  // namespace

std::string normalisedASCIIText(std::string_view text, NormaliseMode mode) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  size_t pos = 0;
  std::string_view line;
  while (nextLine(text, pos, line)) {
    if (mode == NormaliseMode::LineFeeds) {
      // Every line feed inside the line ends a line of its own.
      size_t start = 0;
      // For "a\nb" the pieces start at 0 and 2; start then becomes 4, past the size of 3, which
      // ends the loop.
      while (start <= line.size()) {
        size_t lf = line.find('\n', start);
        if (lf == std::string_view::npos) lf = line.size();
        appendLine(out, line.substr(start, lf - start));
        start = lf + 1;
      }
    } else {
      std::string unquoted;
      unquoted.reserve(line.size());
      for (char c : line)
        if (c != '"') unquoted += c;
      // A line of quotes alone is empty by now and is dropped.
      appendLine(out, unquoted);
    }
  }
  return out;
}

void NormaliseASCIIFile(std::string_view folder, std::string_view fileName, NormaliseMode mode) {
  const std::string path = resolveFileOrJoin(folder, fileName);
  // The new text is complete before replacing begins, so a failed read changes nothing.
  replaceFileContents(path, normalisedASCIIText(readWholeFile(path), mode));
}

}  // namespace hv
