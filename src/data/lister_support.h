// What the listers share: the progress bar, the way a failed listing ends,
// the one row layout and the date text of the date columns.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/dates.h"
#include "data/directory_table.h"

namespace hv::listing {

// More files than a lister collects from one folder (error 9 beyond it).
inline constexpr size_t kMaxFiles = 100000;

// The progress bar of the Open dialog. Failures go to the caller.
void progressMax(double max);
void progressValue(double value);
// Sets the value back to 0, ignoring a failure.
void progressReset();

// Ends a listing that failed with the error number: the empty table, count
// 0, the progress value 0; when the error is 75 (path or file access) and
// readErrorMessage is set, the "Read Error" message for the folder.
void fail(DirectoryTable& table, int32_t& count, int errorNumber, const std::string& folder,
          bool readErrorMessage = true);

// The entries left out of the listings of one folder because their file
// could not be read; LoadDIR sets it to 0 before the listers run and names
// the count in its status text.
int& unreadableFiles();

// One entry of a listing whose file failed: a file cut short (error 62)
// keeps the row as far as it was filled (listed from what it holds); any
// other failure takes the row out again (count back to rowsBefore) and
// counts the file as unreadable. Out of memory goes on to the caller.
void entryFailed(DirectoryTable& table, int32_t& count, int32_t rowsBefore);

// The listing of the products that keep one security per file: the files of
// folder (given a trailing "\\" here) matching pattern, the progress bar
// following them, the table sized for all of them; eachFile(name, dates)
// fills the rows of one file (dates: RetrieveDateRange()) and sets count.
// A file that fails is handled by entryFailed, so one bad file never hides
// the others; a failure of the folder itself ends the listing through
// fail().
void listFiles(std::string& folder, DirectoryTable& table, int32_t& count, std::string_view pattern,
               bool readErrorMessage, const std::function<void(const std::string& name, bool dates)>& eachFile);

// The texts of one row that every lister writes.
struct Row {
  std::string name, symbol, folder, code, fileName;
};
void fillRow(DirectoryTable& table, int row, const Row& r);
// Writes the two date columns of the row.
void setDates(DirectoryTable& table, int row, DateTime first, DateTime last);

// Blanks (only, not tabs or line ends) trimmed from both ends.
std::string_view trimBlanks(std::string_view s);

// The file name without its last 4 characters (the extension and its dot);
// empty when it is no longer than 4.
std::string stem4(std::string_view fileName);

// A data file opened for the few bytes a listing reads of it (its length,
// a header, a last record): each read fetches just those bytes. Raises
// error 53 when the file does not exist or is not a regular file, 75 when
// it cannot be read, 62 for bytes beyond its end.
class DataFile {
 public:
  static DataFile open(const std::string& path);
  DataFile(DataFile&& other) noexcept;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;
  DataFile& operator=(DataFile&&) = delete;
  ~DataFile();

  int64_t size() const { return size_; }
  // width bytes from the 0-based position pos.
  std::string bytes(int64_t pos, int64_t width) const;
  // Up to width bytes from pos: fewer where the file ends.
  std::string upTo(int64_t pos, int64_t width) const;
  int16_t i16(int64_t pos) const;
  float f32(int64_t pos) const;

 private:
  DataFile(int fd, int64_t size) : fd_(fd), size_(size) {}
  int fd_;
  int64_t size_;
};

// True when a symbol or name read from an index file may become part of a
// file or folder name: not empty, not "." or "..", no "/", "\" or NUL.
bool usableInPath(std::string_view text);

// The path of the sub-folder of folder whose name equals name ignoring ASCII
// case (an exact match wins), ending with "/"; nullopt when there is none
// or name is no plain file name.
std::optional<std::string> resolveSubfolder(const std::string& folder, std::string_view name);

}  // namespace hv::listing
