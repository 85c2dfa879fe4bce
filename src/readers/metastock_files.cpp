/*
 * Merges the index files MASTER, EMASTER and XMASTER of a folder into one list of securities, and
 * reads one security's price file record by record. On the list side, nextSecurity looks ahead,
 * loadSecurity moves on and current gives the entry reached. On the price side, opening a security
 * fixes its record size and count, after which readRecord decodes the bar at the position and
 * advances. The two sides keep separate state: openSecurity reads the index again instead of using
 * the open list. Calling current before loadSecurity, or readRecord with no file open, raises an
 * error.
 */
#include "readers/metastock_files.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "base/paths.h"
#include "base/runtime_error.h"
#include "readers/decoders.h"

namespace hv {

namespace {

constexpr size_t kMasterRecord = 53;
constexpr size_t kEMasterRecord = 192;
constexpr size_t kXMasterRecord = 150;

uint32_t u8At(std::string_view rec, size_t pos) { return static_cast<unsigned char>(rec[pos]); }

// A fixed-width text: up to its first NUL, trailing blanks dropped.
std::string textAt(std::string_view rec, size_t pos, size_t width) {
  std::string_view t = rec.substr(pos, width);
  // Without a NUL, find gives npos, which min cuts back to the full width.
  t = t.substr(0, std::min(t.find('\0'), t.size()));
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return std::string(t);
}

// A stored date number (YYMMDD, or CYYMMDD with the century digit 1 for the
// years from 2000, or already YYYYMMDD) as YYYYMMDD; 0 for no usable number.
int32_t yyyymmdd(double v) {
  // Written so that a NaN fails the test too and gives 0.
  if (!(v > 0 && v < 100000000.0)) return 0;
  const auto n = static_cast<int32_t>(v);
  // 990115 becomes 19990115 and 1050302 becomes 20050302, while 20050302 is already complete and
  // stays as it is.
  return n < 2000000 ? n + 19000000 : n;
}

char periodOf(uint32_t c) {
  const char p = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return (p == 'I' || p == 'D' || p == 'W' || p == 'M') ? p : 'D';
}

// 0 marks a field count that gives no usable record size; the index parser drops such an entry or
// puts 7 in its place.
int32_t fieldsOf(uint32_t n) { return n >= 5 && n <= 8 ? static_cast<int32_t>(n) : 0; }

// The records after a header of one record's size.
template <typename Fn>
void eachRecord(std::string_view bytes, size_t size, Fn fn) {
  if (bytes.empty()) return;
  // An index that is there but shorter than its header is an error, unlike an empty one; a partial
  // record at the end is passed over.
  if (bytes.size() < size) raise(err::InputPastEnd);
  for (size_t pos = size; pos + size <= bytes.size(); pos += size) fn(bytes.substr(pos, size));
}

std::string readWhole(const std::string& folder, std::string_view name) {
  const auto path = resolveFile(folder, name);
  // A missing index file reads as empty and so adds no records, which lets a folder hold just some
  // of the three.
  if (!path) return {};
  std::ifstream in(*path, std::ios::binary);
  if (!in) raise(err::PathFileAccess);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) raise(err::PathFileAccess);
  return bytes;
}

// The file number of a price file name "F<n>.DAT" or "F<n>.MWD" (any case);
// 0 when the name is no such name.
int32_t fileNumberOf(std::string_view name) {
  if (name.size() < 6 || (name[0] != 'F' && name[0] != 'f')) return 0;
  const size_t dot = name.find('.');
  // One to five digits fit between the F and the dot, so n stays at or below 99999 and cannot
  // overflow.
  if (dot == std::string_view::npos || dot < 2 || dot > 6) return 0;
  int32_t n = 0;
  for (size_t i = 1; i < dot; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
  }
  std::string ext(name.substr(dot + 1));
  for (char& c : ext) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  // The number decides the extension: F12.DAT and F300.MWD pass, F300.DAT does not.
  if (ext != (n <= 255 ? "DAT" : "MWD")) return 0;
  return n;
}

}  // namespace

std::string MetastockEntry::fileName() const {
  return "F" + std::to_string(fileNumber) + (fileNumber <= 255 ? ".DAT" : ".MWD");
}

std::vector<MetastockEntry> parseMetastockIndex(std::string_view master, std::string_view emaster,
                                                std::string_view xmaster) {
  // Keyed by file number, so the list comes out in ascending order, and emplace keeps the first
  // entry when a number occurs twice.
  std::map<int32_t, MetastockEntry> entries;
  eachRecord(master, kMasterRecord, [&](std::string_view r) {
    MetastockEntry e;
    e.fileNumber = static_cast<int32_t>(u8At(r, 0));
    e.fields = fieldsOf(u8At(r, 4));
    e.name = textAt(r, 7, 16);
    e.firstDate = yyyymmdd(MBFToSingle(r.substr(25, 4)));
    e.lastDate = yyyymmdd(MBFToSingle(r.substr(29, 4)));
    e.period = periodOf(u8At(r, 33));
    e.symbol = textAt(r, 36, 14);
    if (e.fileNumber > 0 && e.fields > 0) entries.emplace(e.fileNumber, e);
  });
  eachRecord(emaster, kEMasterRecord, [&](std::string_view r) {
    const auto number = static_cast<int32_t>(u8At(r, 2));
    const std::string longName = textAt(r, 139, 45);
    if (const auto it = entries.find(number); it != entries.end()) {
      // MASTER's security: EMASTER adds its long name.
      if (!longName.empty()) it->second.name = longName;
      return;
    }
    // EMASTER supplies entries of its own only when MASTER is empty; otherwise a number MASTER
    // lacks is ignored.
    if (!master.empty()) return;
    MetastockEntry e;
    e.fileNumber = number;
    e.fields = fieldsOf(u8At(r, 6));
    e.symbol = textAt(r, 11, 14);
    e.name = longName.empty() ? textAt(r, 32, 16) : longName;
    e.period = periodOf(u8At(r, 60));
    // The dates are IEEE singles here, Microsoft binary floats in MASTER and 32-bit integers in
    // XMASTER; yyyymmdd takes all three.
    e.firstDate = yyyymmdd(leF32(r.data() + 64));
    e.lastDate = yyyymmdd(leF32(r.data() + 72));
    if (e.fileNumber > 0 && e.fields > 0) entries.emplace(e.fileNumber, e);
  });
  eachRecord(xmaster, kXMasterRecord, [&](std::string_view r) {
    MetastockEntry e;
    e.fileNumber = static_cast<uint16_t>(le16(r.data() + 65));
    e.fields = fieldsOf(u8At(r, 70));
    if (e.fields == 0) e.fields = 7;
    e.symbol = textAt(r, 1, 15);
    e.name = textAt(r, 16, 46);
    e.period = periodOf(u8At(r, 62));
    e.firstDate = yyyymmdd(le32(r.data() + 108));
    e.lastDate = yyyymmdd(le32(r.data() + 116));
    // Numbers up to 255 belong to the other two indexes, whose number is a single byte, so the
    // entries cannot collide.
    if (e.fileNumber > 255) entries.emplace(e.fileNumber, e);
  });
  std::vector<MetastockEntry> out;
  out.reserve(entries.size());
  for (auto& [number, e] : entries) out.push_back(std::move(e));
  return out;
}

std::vector<MetastockEntry> readMetastockIndex(const std::string& folder) {
  return parseMetastockIndex(readWhole(folder, "MASTER"), readWhole(folder, "EMASTER"),
                             readWhole(folder, "XMASTER"));
}

std::string& MetastockFolder() {
  static std::string folder;
  return folder;
}

bool MetastockLibrary::isMetastockFolder(const std::string& folder) const {
  for (const char* name : {"MASTER", "EMASTER", "XMASTER"})
    if (resolveFile(folder, name)) return true;
  return false;
}

void MetastockLibrary::openFolder(const std::string& folder) {
  list_ = readMetastockIndex(folder);
  listPos_ = 0;
}

// Gives the 1-based place of the entry that loadSecurity would move to, or 0 at the end of the
// list, without moving.
int32_t MetastockLibrary::nextSecurity() {
  return static_cast<size_t>(listPos_) < list_.size() ? listPos_ + 1 : 0;
}

void MetastockLibrary::loadSecurity() {
  if (static_cast<size_t>(listPos_) >= list_.size()) raise(err::InvalidCall);
  ++listPos_;
}

const MetastockEntry& MetastockLibrary::current() const {
  if (listPos_ < 1) raise(err::InvalidCall);
  return list_[static_cast<size_t>(listPos_ - 1)];
}

void MetastockLibrary::closeFolder() {
  list_.clear();
  listPos_ = 0;
}

void MetastockLibrary::openSecurity(const std::string& folderAndFile) {
  // The file name is what follows the data folder; it must be a plain name.
  if (folderAndFile.size() < dataFolder_.size() || folderAndFile.compare(0, dataFolder_.size(), dataFolder_) != 0)
    raise(err::FileNotFound);
  const std::string name = folderAndFile.substr(dataFolder_.size());
  const int32_t number = fileNumberOf(name);
  if (number == 0) raise(err::FileNotFound);
  // The index entry is needed for its field count, from which countRecords and readRecord work out
  // the record size.
  for (const MetastockEntry& e : readMetastockIndex(dataFolder_)) {
    if (e.fileNumber != number) continue;
    const auto path = resolveFile(dataFolder_, name);
    if (!path) raise(err::FileNotFound);
    security_ = e;
    file_.emplace(RecordReader::open(*path));
    break;
  }
  if (!file_) raise(err::FileNotFound);
  countRecords();
}

// The count includes the header, which fills record 0. With 7 fields a record is 28 bytes, so a
// 280-byte file holds 10 records and bars sit at positions 1 to 9. A stated count of 0, or one
// above what the file holds, gives way to the whole records present.
void MetastockLibrary::countRecords() {
  // The header's count, held to the whole records the file has.
  const int64_t whole = file_->wholeRecords(0, 4LL * security_.fields);
  int64_t stated = whole > 0 ? static_cast<uint16_t>(le16(file_->bytes(2, 2).data())) : 0;
  if (stated < 1 || stated > whole) stated = whole;
  recordCount_ = static_cast<int32_t>(stated);
  position_ = 1;
}

void MetastockLibrary::openSecurityBytes(const MetastockEntry& entry, std::string priceFile) {
  security_ = entry;
  file_.emplace(std::move(priceFile));
  countRecords();
}

void MetastockLibrary::setPosition(int32_t r) {
  // 0 leaves the position alone; other values are taken unchecked, and readRecord tests the range.
  if (r != 0) position_ = r;
}

void MetastockLibrary::readRecord() {
  if (!file_ || position_ < 1 || position_ >= recordCount_) raise(err::InputPastEnd);
  const int32_t fields = security_.fields;
  const std::string_view rec = file_->bytes(4LL * fields * position_, 4LL * fields);
  const auto field = [&](int i) { return mbfToSingle4(rec.data() + 4 * i); };
  date_ = yyyymmdd(field(0));
  // The fields follow one another, with time present only in 8-field records and open only from 6
  // fields up, so next moves past just those that exist. With 5 fields, high is field 1; with 8 it
  // is field 3. The last field of a 7- or 8-field record is not read.
  int next = 1;
  time_ = fields == 8 ? static_cast<int32_t>(std::lround(field(next++))) : 0;
  open_ = fields >= 6 ? field(next++) : 0.0f;
  high_ = field(next++);
  low_ = field(next++);
  close_ = field(next++);
  volume_ = field(next++);
  ++position_;
}

// Numbers the periods from 0 for intraday to 3 for monthly, with daily as the fallback.
int32_t MetastockLibrary::periodicityOf(const MetastockEntry& entry) {
  switch (entry.period) {
    case 'I': return 0;
    case 'W': return 2;
    case 'M': return 3;
    default: return 1;
  }
}

void MetastockLibrary::closeSecurity() {
  file_.reset();
  recordCount_ = 0;
}

}  // namespace hv
