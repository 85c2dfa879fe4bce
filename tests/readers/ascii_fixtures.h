// Shared pieces of the ASCII price-file tests: definitions built from their
// column kinds, and a file size limit that makes a write fail part way.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <initializer_list>
#include <string>

#include "base/runtime_error.h"
#include "readers/ascii_definitions.h"
#include "support/run_time_error.h"

namespace hv::test {

// A definition with the given column kinds (file columns 1..n), comma
// delimited unless told, digit date format "yyyymmdd" unless told.
inline ASCIIType asciiDefinition(std::initializer_list<int> columns, int startRow = 1, int dateFormat = 3,
                                 int timeFormat = 0, const char* delimiter = "0", int delimitersAsOne = 0) {
  ASCIIType def;
  def[adf::Extension] = "txt";
  def[adf::Folder] = "/data";
  def[adf::IncludeSubFolders] = "0";
  int c = 0;
  for (int kind : columns) def[adf::Column1 + c++] = std::to_string(kind);
  for (; c < 10; ++c) def[adf::Column1 + c] = "0";
  def[adf::Delimiter] = delimiter;
  def[adf::StartRow] = std::to_string(startRow);
  def[adf::DelimitersAsOne] = std::to_string(delimitersAsOne);
  def[adf::DateFormat] = std::to_string(dateFormat);
  def[adf::TimeFormat] = std::to_string(timeFormat);
  return def;
}


// While it lives, files cannot grow beyond `bytes` (a write past it fails
// as on a full disk).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    struct rlimit small = old_;
    small.rlim_cur = bytes;
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct rlimit old_ {};
  sighandler_t oldHandler_ = SIG_DFL;
};

}  // namespace hv::test
