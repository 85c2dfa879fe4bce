// Byte writer for the price-file fixtures of the reader tests, and a
// temporary folder to put them in. Fixtures are built here from the
// documented layouts, never copied from a product's files.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace hv::test {

class ByteWriter {
 public:
  ByteWriter& i16(int16_t v) { return le(static_cast<uint16_t>(v), 2); }
  ByteWriter& i32(int32_t v) { return le(static_cast<uint32_t>(v), 4); }
  ByteWriter& f32(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return le(u, 4);
  }
  // A single in Microsoft Binary Format: three mantissa bytes, least
  // significant first, the sign in the top bit of the third, then the
  // exponent with bias 129 (0 for zero).
  ByteWriter& mbf(float v) {
    if (v == 0.0f) return zeros(4);
    uint32_t u;
    std::memcpy(&u, &v, 4);
    const uint32_t exponent = ((u >> 23) & 0xFF) + 2;
    const uint32_t mantissa = (u & 0x7FFFFF) | ((u >> 31) << 23);
    return le(mantissa | (exponent << 24), 4);
  }
  ByteWriter& u8(uint8_t v) { return le(v, 1); }
  ByteWriter& u24(uint32_t v) { return le(v, 3); }
  ByteWriter& raw(std::string_view s) {
    bytes_ += s;
    return *this;
  }
  ByteWriter& zeros(size_t n) {
    bytes_.append(n, '\0');
    return *this;
  }
  const std::string& bytes() const { return bytes_; }
  size_t size() const { return bytes_.size(); }

 private:
  ByteWriter& le(uint32_t u, int width) {
    for (int i = 0; i < width; ++i) bytes_ += static_cast<char>((u >> (8 * i)) & 0xFF);
    return *this;
  }
  std::string bytes_;
};

// KR price files: 26-byte records of a day number (1 = 1 January 1983), open,
// high, low, close and volume as singles, and four bytes nobody reads.
struct KrBar {
  int16_t day;
  float open, high, low, close, volume;
};

inline void krRecord(ByteWriter& w, const KrBar& b) {
  w.i16(b.day).f32(b.open).f32(b.high).f32(b.low).f32(b.close).f32(b.volume).f32(-1.0f);
}

// n daily records from day firstDay on, prices rising by a cent a day.
inline std::string krDaily(int n, int firstDay = 1) {
  ByteWriter w;
  for (int i = 0; i < n; ++i) {
    const float p = 10.0f + 0.01f * static_cast<float>(i);
    krRecord(w, {static_cast<int16_t>(firstDay + i), p, p + 1, p - 1, p + 0.5f, 1000.0f + static_cast<float>(i)});
  }
  return w.bytes();
}

// A fresh folder under the system's temporary folder, removed with its files.
class TempFolder {
 public:
  TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "hvreaders.XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
    path_ += "/";
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, ending with "/".
  const std::string& path() const { return path_; }
  void write(const std::string& name, std::string_view bytes) const {
    std::ofstream(path_ + name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::string path_;
};

}  // namespace hv::test
