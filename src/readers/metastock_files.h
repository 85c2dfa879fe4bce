// Metastock data folders, read from their own files: the index files MASTER
// (53-byte records, securities 1 to 255), EMASTER (192-byte records, the
// same securities) and XMASTER (150-byte records, securities from 256 on),
// and one price file a security, F<n>.DAT (from MASTER/EMASTER) or F<n>.MWD
// (from XMASTER). Price records hold 4-byte Microsoft Binary Format singles;
// the first record of a price file is its header, whose bytes 2-3 give the
// number of records including that header.
//
// MetastockLibrary answers the calls the Metastock lister and reader make of
// a data library, records numbered from 1. A folder is opened for a pass over
// its securities; a security is opened by its folder and file name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "readers/record_reader.h"

namespace hv {

// One security of a Metastock index.
struct MetastockEntry {
  int32_t fileNumber = 0;  // n of F<n>.DAT / F<n>.MWD
  int32_t fields = 0;      // 4-byte fields a price record: 5 to 8
  char period = 'D';       // 'I', 'D', 'W' or 'M'
  std::string symbol, name;
  int32_t firstDate = 0, lastDate = 0;  // YYYYMMDD
  std::string fileName() const;
};

// The securities of the index files in a folder (names matched without regard
// to case): MASTER's, or EMASTER's when there is no MASTER, then XMASTER's;
// ordered by file number. Raises error 62 for an index file cut short inside
// its header, error 75 when one cannot be read.
std::vector<MetastockEntry> readMetastockIndex(const std::string& folder);
// The same over index bytes in memory (empty texts for absent files).
std::vector<MetastockEntry> parseMetastockIndex(std::string_view master, std::string_view emaster,
                                                std::string_view xmaster);

// Process-wide: the folder (ending with "/") of the last listing that found
// Metastock securities; empty until then.
std::string& MetastockFolder();

class MetastockLibrary {
 public:
  // Folder test: the folder holds a MASTER, EMASTER or XMASTER file.
  bool isMetastockFolder(const std::string& folder) const;

  // The listing pass over a folder's securities.
  void openFolder(const std::string& folder);
  // Positive while a further security is available.
  int32_t nextSecurity();
  // Makes the security that nextSecurity found current (its number 1-based).
  void loadSecurity();
  const MetastockEntry& current() const;
  int32_t securityNumber() const { return listPos_; }
  void closeFolder();

  // Reading one security. setDataFolder names the folder; openSecurity takes
  // that folder followed by the price file's name ("F12.DAT"). Raises error
  // 53 when the security is not in the folder's index or its file is
  // missing, 62 for a record past the file's end.
  void setDataFolder(const std::string& folder) { dataFolder_ = folder; }
  void openSecurity(const std::string& folderAndFile);
  void openSecurityBytes(const MetastockEntry& entry, std::string priceFile);  // tests, fuzzing
  // The number of records including the header: records 1 to count - 1 hold
  // prices.
  int32_t recordCount() const { return recordCount_; }
  // Makes record r current; 0 leaves the position unchanged.
  void setPosition(int32_t r);
  // Loads the current record into the getters below and moves to the next.
  void readRecord();
  int32_t date() const { return date_; }  // YYYYMMDD (or the stored number when it is no date)
  int32_t time() const { return time_; }  // HHMMSS
  int32_t periodicity() const { return periodicityOf(security_); }
  // 0 intraday, 1 daily, 2 weekly, 3 monthly.
  static int32_t periodicityOf(const MetastockEntry& entry);
  float open() const { return open_; }
  float high() const { return high_; }
  float low() const { return low_; }
  float close() const { return close_; }
  float volume() const { return volume_; }
  void closeSecurity();

 private:
  void countRecords();

  std::vector<MetastockEntry> list_;
  int32_t listPos_ = 0;
  std::string dataFolder_;
  std::optional<RecordReader> file_;
  MetastockEntry security_;
  int32_t recordCount_ = 0;
  int32_t position_ = 1;
  int32_t date_ = 0, time_ = 0;
  float open_ = 0, high_ = 0, low_ = 0, close_ = 0, volume_ = 0;
};

}  // namespace hv
