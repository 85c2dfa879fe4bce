// Omega DataManager 3.5 data folders: the index "Master.Omg", a run of
// 147-byte entries from byte 0 (no header), each naming one security's price
// file by a number, and the price files "A<number, 7 digits>.ORD".
//
// A price file holds a header and then fixed-size records, record r (r from
// 1) at byte 147 + r x size. The header's byte 50 is the data-type code that
// gives the record size (26 bytes for 0, 1, 3, 5, 6, 7 and 8, else 22), its
// bytes 74-75 the day number of the last record. A record: day number (16
// bits), open, high, low and close (IEEE singles), volume (32-bit integer),
// and in 26-byte records four bytes nobody reads. Day numbers count days
// from 30 December 1899, taken as unsigned 16-bit values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/dates.h"

namespace hv::od35 {

inline constexpr const char* kIndexName = "Master.Omg";
inline constexpr int64_t kEntrySize = 147;
inline constexpr int64_t kTypeCodeAt = 50;
inline constexpr int64_t kLastDayAt = 74;
inline constexpr int64_t kHeaderEnd = 147;  // record r starts at kHeaderEnd + r x size

// The record size of a data-type code.
int64_t recordSize(uint8_t typeCode);
inline int64_t recordStart(int64_t r, int64_t size) { return kHeaderEnd + r * size; }

// One index entry as the listing reads it: the name (from byte 3) and the
// symbol (from byte 34), each up to its ending NUL, in the file's 8-bit
// text, and the file number (byte 62, seven characters read as a number).
struct Entry {
  std::string name, symbol;
  double fileNumber = 0;
};
// Decodes one entry; bytes beyond the text given count as NUL bytes (a
// trailing part of the index read as far as it goes). A name or symbol
// without its NUL inside the entry raises error 5.
Entry parseEntry(std::string_view bytes);

// "A0000012.ORD" for file number 12: at least seven digits, the number
// rounded half to even first (error 6 beyond 32 bits).
std::string priceFileName(double fileNumber);

// The date of a day number with its century taken from the two-digit-year
// pivot: the day's date written as YYMMDD and read back with the pivot.
DateTime dayNumberDate(int16_t dayNumber, int32_t pivot);

}  // namespace hv::od35
