// Byte writer for the price-file fixtures of the reader tests, and a
// temporary folder to put them in. Fixtures are built here from the
// documented layouts, never copied from a product's files.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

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

// Metastock folders: the index files MASTER (53-byte records), EMASTER
// (192-byte records) and XMASTER (150-byte records), each after a header of
// one record's size, and the price files whose first record is a header
// holding the record count (header included) at byte 2. Dates in MASTER and
// the price records are YYMMDD (CYYMMDD from 2000) as MBF singles, in EMASTER
// as IEEE singles, in XMASTER as YYYYMMDD integers.
struct MsSecurity {
  int fileNumber;
  int fields;  // 5 to 8
  char period;
  std::string symbol, name;
  int32_t first, last;  // YYYYMMDD
  std::string longName = {};
};

inline std::string padded(std::string_view s, size_t width, char fill = ' ') {
  std::string out(s.substr(0, width));
  out.resize(width, fill);
  return out;
}

inline float msDateNumber(int32_t yyyymmdd) { return static_cast<float>(yyyymmdd - 19000000); }

inline std::string msMaster(const std::vector<MsSecurity>& list) {
  ByteWriter w;
  w.i16(static_cast<int16_t>(list.size())).i16(static_cast<int16_t>(list.size())).zeros(49);
  for (const MsSecurity& m : list) {
    w.u8(static_cast<uint8_t>(m.fileNumber)).raw(std::string_view("\xE5\x00", 2)).u8(static_cast<uint8_t>(4 * m.fields));
    w.u8(static_cast<uint8_t>(m.fields)).zeros(2).raw(padded(m.name, 16)).zeros(2);
    w.mbf(msDateNumber(m.first)).mbf(msDateNumber(m.last)).u8(static_cast<uint8_t>(m.period)).zeros(2);
    w.raw(padded(m.symbol, 14)).zeros(3);
  }
  return w.bytes();
}

inline std::string msEMaster(const std::vector<MsSecurity>& list) {
  ByteWriter w;
  w.zeros(192);
  for (const MsSecurity& m : list) {
    w.zeros(2).u8(static_cast<uint8_t>(m.fileNumber)).zeros(3).u8(static_cast<uint8_t>(m.fields)).zeros(4);
    w.raw(padded(m.symbol, 14, '\0')).zeros(7).raw(padded(m.name, 16, '\0')).zeros(12);
    w.u8(static_cast<uint8_t>(m.period)).zeros(3).f32(msDateNumber(m.first)).zeros(4).f32(msDateNumber(m.last));
    w.zeros(63).raw(padded(m.longName, 45, '\0')).zeros(8);
  }
  return w.bytes();
}

inline std::string msXMaster(const std::vector<MsSecurity>& list) {
  ByteWriter w;
  w.zeros(150);
  for (const MsSecurity& m : list) {
    w.u8(1).raw(padded(m.symbol, 15, '\0')).raw(padded(m.name, 46, '\0')).u8(static_cast<uint8_t>(m.period));
    w.zeros(2).i16(static_cast<int16_t>(m.fileNumber)).zeros(3).u8(static_cast<uint8_t>(m.fields)).zeros(37);
    w.i32(m.first).zeros(4).i32(m.last).zeros(30);
  }
  return w.bytes();
}

// A price record's fields in file order (date first), written as MBF.
inline std::string msPriceFile(int fields, const std::vector<std::vector<float>>& records) {
  ByteWriter w;
  w.zeros(2).i16(static_cast<int16_t>(records.size() + 1)).zeros(static_cast<size_t>(4 * fields - 4));
  for (const auto& rec : records)
    for (int i = 0; i < fields; ++i) w.mbf(i < static_cast<int>(rec.size()) ? rec[static_cast<size_t>(i)] : 0.0f);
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

// While it lives, a file of a folder cannot be opened for reading, as a file
// the user may not read: its mode is 000, and a test that runs as root
// (whom modes do not stop) runs as the user nobody meanwhile, the folder
// open to others so that only the file is shut. available() is false where
// neither works; the test then has nothing to show.
class UnreadableFile {
 public:
  UnreadableFile(const TempFolder& folder, const std::string& name)
      : folder_(folder.path()), path_(folder.path() + name) {
    ::chmod(path_.c_str(), 0);
    if (::geteuid() == 0) {
      ::chmod(folder_.c_str(), 0755);
      asNobody_ = ::seteuid(kNobody) == 0;
    }
    const int fd = ::open(path_.c_str(), O_RDONLY);
    available_ = fd < 0 && errno == EACCES;
    if (fd >= 0) ::close(fd);
  }
  ~UnreadableFile() {
    if (asNobody_) (void)::seteuid(0);
    ::chmod(path_.c_str(), 0644);
    ::chmod(folder_.c_str(), 0700);
  }
  UnreadableFile(const UnreadableFile&) = delete;
  UnreadableFile& operator=(const UnreadableFile&) = delete;

  bool available() const { return available_; }

 private:
  static constexpr uid_t kNobody = 65534;
  std::string folder_, path_;
  bool asNobody_ = false;
  bool available_ = false;
};

}  // namespace hv::test
