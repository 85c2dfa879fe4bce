/*
 * Decodes index entries and the values needed to walk a price file, keeping no state between
 * calls. The file number from parseEntry goes through priceFileName to give the file to open;
 * recordSize and dayNumberDate then serve its records.
 */
#include "readers/omega35_files.h"

#include <cmath>
#include <cstdio>

#include "base/checked.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "readers/decoders.h"

namespace hv::od35 {

namespace {

constexpr size_t kNameAt = 3, kSymbolAt = 34, kNumberAt = 62, kNumberWidth = 7;

// The text from pos up to the first NUL at or after it, which must lie
// inside the entry.
std::string nulEnded(std::string_view entry, size_t pos) {
  for (size_t i = pos; i < static_cast<size_t>(kEntrySize); ++i) {
    if (i >= entry.size() || entry[i] == '\0') return std::string(entry.substr(pos, i - pos));
  }
  raise(err::InvalidCall);
}

}  // namespace

int64_t recordSize(uint8_t typeCode) {
  switch (typeCode) {
    case 0: case 1: case 3: case 5: case 6: case 7: case 8: return 26;
    default: return 22;
  }
}

Entry parseEntry(std::string_view bytes) {
  if (bytes.size() > static_cast<size_t>(kEntrySize)) bytes = bytes.substr(0, kEntrySize);
  Entry e;
  e.name = nulEnded(bytes, kNameAt);
  e.symbol = nulEnded(bytes, kSymbolAt);
  std::string number(kNumberWidth, '\0');
  for (size_t i = 0; i < kNumberWidth; ++i)
    if (kNumberAt + i < bytes.size()) number[i] = bytes[kNumberAt + i];
  // Only the characters before the first NUL are read as the number.
  e.fileNumber = val(number.substr(0, number.find('\0')));
  return e;
}

std::string priceFileName(double fileNumber) {
  const int32_t n = roundToLong(fileNumber);
  char text[32];
  // Widened before negating, since -2147483648 has no positive 32-bit counterpart; -12 gives
  // "-A0000012.ORD".
  if (n < 0) std::snprintf(text, sizeof text, "-A%07lld.ORD", -static_cast<long long>(n));
  else std::snprintf(text, sizeof text, "A%07d.ORD", n);
  return text;
}

DateTime dayNumberDate(int16_t dayNumber, int32_t pivot) {
  // Undoes the sign of the 16-bit read: -32768 becomes day 32768, and -1 becomes 65535.
  const int32_t days = dayNumber < 0 ? dayNumber + 65536 : dayNumber;
  const DateParts p = dateParts(static_cast<DateTime>(days));
  // Only the year's last two digits survive, so the pivot alone decides the century.
  return dateSerial(ExpandY2KYear(p.year % 100, pivot), p.month, p.day);
}

}  // namespace hv::od35
