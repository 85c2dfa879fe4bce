// Keys of an INI file shared with another program, read and written the way
// a private-profile file is: every call opens the file afresh, so a value
// the other program wrote a moment ago is seen, and neither side holds the
// file open between calls.
//
// Format: "[Section]" lines, then "Key=Value" lines; section and key names
// compare without regard to ASCII case; lines may end CRLF, LF or CR; lines
// that are neither are kept as they stand.
#pragma once

#include <string>
#include <string_view>

namespace hv {

// The value of the key in the section: the text after the first "=",
// blanks and tabs trimmed, one pair of surrounding double or single quotes
// removed, cut to 254 characters. Empty when the file, the section or the key
// is missing.
std::string readIniValue(const std::string& path, std::string_view section, std::string_view key);

// Sets the key in the section to value (empty: "Key=" stays, with nothing
// after the equals sign). Creates the file, the section or the key when
// missing; every other line stays. The file is replaced through a work file
// renamed over it. Raises error 75 when it cannot be written.
void writeIniValue(const std::string& path, std::string_view section, std::string_view key,
                   std::string_view value);

}  // namespace hv
