// Omega DataManager 3.5 fixtures, built from the documented layouts: the
// index "Master.Omg" (147-byte entries) and the price files (a header of
// 147 + record-size bytes, then 22- or 26-byte records).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "readers/fixture_writer.h"

namespace hv::test {

struct Od35Bar {
  uint16_t day;  // days from 30 December 1899
  float open, high, low, close;
  int32_t volume;
};

inline int od35RecordSize(uint8_t code) {
  return (code <= 1 || code == 3 || (code >= 5 && code <= 8)) ? 26 : 22;
}

inline std::string od35PriceFile(uint8_t code, uint16_t lastDay, const std::vector<Od35Bar>& bars) {
  const int size = od35RecordSize(code);
  ByteWriter w;
  w.zeros(50).u8(code).zeros(23).i16(static_cast<int16_t>(lastDay)).zeros(static_cast<size_t>(147 + size - 76));
  for (const Od35Bar& b : bars) {
    w.i16(static_cast<int16_t>(b.day)).f32(b.open).f32(b.high).f32(b.low).f32(b.close).i32(b.volume);
    if (size == 26) w.i32(-1);
  }
  return w.bytes();
}

// n daily bars from day first on, each price its bar number plus 0.25.
inline std::vector<Od35Bar> od35Daily(int n, uint16_t first) {
  std::vector<Od35Bar> bars;
  for (int i = 0; i < n; ++i) {
    const float p = static_cast<float>(i + 1) + 0.25f;
    bars.push_back({static_cast<uint16_t>(first + i), p, p + 1, p - 0.5f, p + 0.5f, 100 * (i + 1)});
  }
  return bars;
}

// One index entry: name at byte 3 and symbol at byte 34, each ended by a NUL
// (unended: the entry holds no NUL after byte 2); the file number text at
// byte 62.
inline std::string od35Entry(std::string_view name, std::string_view symbol, std::string_view number,
                             bool unended = false) {
  std::string e(147, '\0');
  e.replace(0, 3, "\x01\x02\x03");
  if (unended) {
    e.replace(3, 144, std::string(144, 'N'));  // no NUL anywhere after byte 2
  } else {
    e.replace(3, name.size(), name);
    e.replace(34, symbol.size(), symbol);
  }
  std::string num(number);
  num.resize(7, ' ');
  e.replace(62, 7, num);
  return e;
}

}  // namespace hv::test
