#include "platform/ini_file.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "base/paths.h"
#include "base/text.h"

namespace hv {

namespace {

constexpr size_t kMaxValue = 254;  // a 255-character buffer with its terminator

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(cur));
      cur.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) lines.push_back(std::move(cur));
  return lines;
}

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The section name of a "[Name]" line, or nullopt-like empty flag.
bool sectionOf(std::string_view line, std::string_view& name) {
  const std::string_view t = trimView(line);
  if (t.size() < 2 || t.front() != '[') return false;
  const size_t close = t.find(']');
  if (close == std::string_view::npos) return false;
  name = trimView(t.substr(1, close - 1));
  return true;
}

// True when the line is "key=..." for the key; value gets the text after "=".
bool keyOf(std::string_view line, std::string_view key, std::string_view& value) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  if (!iequals(trimView(line.substr(0, eq)), key)) return false;
  value = line.substr(eq + 1);
  return true;
}

}  // namespace

std::string readIniValue(const std::string& path, std::string_view section, std::string_view key) {
  bool inSection = false;
  for (const std::string& line : splitLines(fileText(path))) {
    std::string_view name;
    if (sectionOf(line, name)) {
      inSection = iequals(name, section);
      continue;
    }
    std::string_view raw;
    if (!inSection || !keyOf(line, key, raw)) continue;
    std::string_view v = trimView(raw);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
      v = v.substr(1, v.size() - 2);
    return std::string(v.substr(0, kMaxValue));
  }
  return {};
}

void writeIniValue(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value) {
  std::vector<std::string> lines = splitLines(fileText(path));
  const std::string entry = std::string(key) + "=" + std::string(value);
  bool inSection = false, written = false;
  size_t sectionEnd = lines.size();  // where a key of the found section goes
  bool sectionFound = false;
  for (size_t i = 0; i < lines.size() && !written; ++i) {
    std::string_view name;
    if (sectionOf(lines[i], name)) {
      if (inSection) {
        sectionEnd = i;
        break;
      }
      inSection = iequals(name, section);
      if (inSection) sectionFound = true;
      continue;
    }
    std::string_view raw;
    if (inSection && keyOf(lines[i], key, raw)) {
      lines[i] = entry;
      written = true;
    }
  }
  if (!written) {
    if (sectionFound) {
      // After the section's last non-blank line.
      size_t at = sectionEnd;
      while (at > 0 && trimView(lines[at - 1]).empty()) --at;
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
    } else {
      lines.push_back("[" + std::string(section) + "]");
      lines.push_back(entry);
    }
  }
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  replaceFileContents(path, text);
}

}  // namespace hv
