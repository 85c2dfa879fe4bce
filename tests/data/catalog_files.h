// Product files for the catalog tests and benchmarks, built from the
// documented layouts.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "readers/fixture_writer.h"

namespace hv::test {

// A single in Microsoft Binary Format.
inline std::string mbf(float v) { return ByteWriter().mbf(v).bytes(); }

// A text field of width bytes, padded with pad.
inline std::string field(std::string_view text, size_t width, char pad = ' ') {
  std::string s(text.substr(0, width));
  s.resize(width, pad);
  return s;
}

// ---- CSI ------------------------------------------------------------------
struct CsiEntry {
  std::string name = "IBM";
  char type = 'S';
  std::string expiry1 = "  ", expiry2 = "  ";
  std::string unit = " 2";
  std::string shortSymbol = "IB";
  char selector = ' ';
  std::string longSymbol = "IBM";
  char status = '0';
  int entryCode = 1;
};
inline std::string csiEntry(const CsiEntry& e) {
  std::string s = field(std::to_string(e.entryCode), 4) + field(e.name, 20) + e.type + field(e.expiry1, 2) +
                  field(e.expiry2, 2) + field(e.unit, 2) + std::string(5, ' ') + field(e.shortSymbol, 2) + e.selector +
                  ' ' + std::string(5, ' ') + field(e.longSymbol, 6) + e.status + std::string(12, ' ');
  return s;
}
// A data file whose bars carry these YYMMDD date numbers (RecordLimit = bars
// + 1).
inline std::string csiData(const std::vector<float>& dates) {
  std::string s = std::string(4, '\0') + mbf(static_cast<float>(dates.size() + 1)) + std::string(24, '\0');
  for (float d : dates) s += mbf(d) + std::string(28, '\0');
  return s;
}

// ---- TeleChart 2000 ------------------------------------------------------
// A ".NDX" file: description, 6 fields a record, bars with these dates.
inline std::string ndxFile(std::string_view description, const std::vector<float>& dates) {
  std::string s = field(description, 22, '\0');
  s += std::string(4, '\0');
  s += static_cast<char>(6);
  s += std::string(21, '\0');
  for (float d : dates) s += mbf(d) + mbf(10.0f) + mbf(9.0f) + mbf(9.5f) + mbf(1000.0f) + mbf(9.2f);
  return s;
}

// ---- AIQ -------------------------------------------------------------------
inline std::string aiqRecord(std::string_view symbol, std::string_view name, std::string_view sign = "",
                             int16_t firstDay = 0, int16_t lastDay = 0) {
  ByteWriter w;
  w.raw(field(symbol, 8, '\0')).raw(field(name, 35, '\0')).raw("FD").zeros(11).raw(field(sign, 8, '\0'));
  w.zeros(3).raw("ZAIQZ").i16(firstDay).i16(lastDay).zeros(52);
  return w.bytes();
}

// ---- KR, TechTools, ITS, Telescan -------------------------------------------
// KR records (26 bytes) with these day numbers.
inline std::string krFile(const std::vector<int16_t>& days) {
  ByteWriter w;
  for (int16_t d : days) w.i16(d).zeros(24);
  return w.bytes();
}
// A TechTools file: header and bars with these day numbers.
inline std::string ttFile(const std::vector<uint16_t>& days) {
  ByteWriter w;
  w.i16(2).zeros(14);
  for (uint16_t d : days) w.i16(static_cast<int16_t>(d)).zeros(14);
  return w.bytes();
}
// An ITS file of the given length whose header holds the two day fields.
inline std::string itsFile(float firstDay, int16_t lastDay, size_t length) {
  ByteWriter w;
  w.i16(lastDay).zeros(8).f32(firstDay).zeros(8);
  w.zeros(length - w.size());
  return w.bytes();
}
// A Telescan report naming the security, with table rows of these dates
// ("mm/dd/yy").
inline std::string telescanFile(std::string_view name, std::string_view symbol, const std::vector<std::string>& dates,
                                size_t opening = 5000) {
  std::string s(opening, '.');
  s += "\r\nResult Data\r\n";
  // The name starts 15 characters after the first "A" that follows.
  s += "A" + std::string(14, ' ') + std::string(name) + " - " + std::string(symbol) + " - NYSE\r\n\r\n";
  s += "DATE          OPEN      HIGH       LOW     CLOSE         VOLUME\r\n";
  s += std::string(63, '-') + "\r\n";
  for (const std::string& d : dates)
    s += d + "      12.500    13.000    12.250    12.750         12,345\r\n";
  return s;
}

}  // namespace hv::test
