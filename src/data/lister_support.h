// What the listers share: the progress bar, the way a failed listing ends,
// the one row layout and the date text of the date columns.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/dates.h"
#include "base/parallel_parts.h"
#include "data/directory_table.h"
#include "data/file_search.h"

namespace hv::listing {

// More files than a lister collects from one folder (error 9 beyond it).
inline constexpr size_t kMaxFiles = 100000;

// The progress bar of the Open dialog. Failures go to the caller.
void progressMax(double max);
void progressValue(double value);
// Sets the value back to 0, ignoring a failure.
void progressReset();

// The progress of a listing over max entries: the bar's maximum is set, and
// set(k) moves the value to k only where the bar shows k at another step
// than the last value it was given (loadHost().progressSteps()), so a long
// listing does not redraw the bar for every entry.
class StepProgress {
 public:
  explicit StepProgress(double max);
  void set(double value);

 private:
  double max_;
  int steps_;
  long long shown_ = -1;  // the step last shown
};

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
// folder (given a trailing "\\" here) matching pattern, found in files (the
// folder's walk) or, without one, by a walk of its own, the progress bar
// following them, the table sized for all of them; eachFile(name, dates)
// fills the rows of one file (dates: RetrieveDateRange()) and sets count.
// A file that fails is handled by entryFailed, so one bad file never hides
// the others; a failure of the folder itself ends the listing through
// fail().
// prepare, when given, is called once with the names found, before the
// first eachFile.
void listFiles(const FolderFiles* files, std::string& folder, DirectoryTable& table, int32_t& count,
               std::string_view pattern, bool readErrorMessage,
               const std::function<void(const std::string& name, bool dates)>& eachFile,
               const std::function<void(const std::vector<std::string>& names)>& prepare = {});

// Reads n files ahead of the listing that shows them: read(k) runs for k
// from 0 to n - 1 on a few threads of its own (in the caller's thread when
// there are few files), and take(k) hands over its result in the listing's
// order, rethrowing what read(k) threw, so each file's failure is handled at
// its own turn. read must touch nothing but the file it reads.
template <typename Facts>
class ReadAhead {
 public:
  ReadAhead(size_t n, std::function<Facts(size_t k)> read) : n_(n), read_(std::move(read)) {
    const auto cores = static_cast<size_t>(usableProcessors());
    const size_t threads = n < kLeastFiles || cores < 2 ? 0 : std::min<size_t>(kMostThreads, cores - 1);
    if (threads == 0) return;
    slots_ = std::make_unique<Slot[]>(n);
    for (size_t t = 0; t < threads; ++t) workers_.emplace_back([this] { work(); });
  }
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;
  ~ReadAhead() {
    next_.store(n_);  // the files not begun are left
    for (std::thread& t : workers_) t.join();
  }

  // REQUIRES: each k once, in increasing order. While file k is being
  // read, the caller reads the next file no thread has begun rather than
  // wait (on a machine of few processors the threads are few).
  Facts take(size_t k) {
    if (!slots_) return read_(k);
    Slot& s = slots_[k];
    while (!s.ready.load(std::memory_order_acquire)) {
      const size_t j = next_.fetch_add(1);
      if (j >= n_) {
        s.ready.wait(false, std::memory_order_acquire);
        break;
      }
      fill(j);
    }
    if (s.error) std::rethrow_exception(s.error);
    return std::move(*s.facts);
  }

 private:
  static constexpr size_t kLeastFiles = 64;
  static constexpr size_t kMostThreads = 3;
  struct Slot {
    std::optional<Facts> facts;
    std::exception_ptr error;
    std::atomic<bool> ready{false};
  };
  void work() {
    for (size_t k = next_.fetch_add(1); k < n_; k = next_.fetch_add(1)) fill(k);
  }
  void fill(size_t k) {
    Slot& s = slots_[k];
    try {
      s.facts.emplace(read_(k));
    } catch (...) {
      s.error = std::current_exception();
    }
    s.ready.store(true, std::memory_order_release);
    s.ready.notify_one();
  }
  size_t n_;
  std::function<Facts(size_t)> read_;
  std::unique_ptr<Slot[]> slots_;
  std::atomic<size_t> next_{0};
  std::vector<std::thread> workers_;
};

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
  // head: how many bytes from the start to fetch at once, at the first read
  // that lies in them (a short file then takes one read for all a listing
  // reads of it).
  static DataFile open(const std::string& path, int64_t head = 0);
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
  std::string read(int64_t pos, int64_t width) const;
  int fd_;
  int64_t size_;
  int64_t headSize_ = 0;
  mutable bool headRead_ = false;
  mutable std::string head_;  // the first headSize_ bytes once read
};

// True when a symbol or name read from an index file may become part of a
// file or folder name: not empty, not "." or "..", no "/", "\" or NUL.
bool usableInPath(std::string_view text);

// The path of the sub-folder of folder whose name equals name ignoring ASCII
// case (an exact match wins), ending with "/"; nullopt when there is none
// or name is no plain file name.
std::optional<std::string> resolveSubfolder(const std::string& folder, std::string_view name);

}  // namespace hv::listing
