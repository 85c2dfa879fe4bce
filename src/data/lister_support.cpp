/*
 * Walks the files of a folder and turns each into table rows, with the helpers for progress, row
 * text and file reading that this needs. listFiles finds the names, sizes the table and calls the
 * lister's callback for each one; the callback fills rows through fillRow and setDates from bytes
 * read through DataFile. Errors are handled at two levels: one raised within an entry goes to
 * entryFailed and the loop goes on, while one raised outside an entry goes to fail and empties the
 * listing. Both levels work on the caller's table and count, where count is the last row in use.
 */
#include "data/lister_support.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <algorithm>
#include <utility>

#include "base/paths.h"
#include "base/text.h"
#include "data/file_search.h"
#include "data/folder_catalog.h"
#include "data/load_dispatcher.h"
#include "readers/record_reader.h"
#include "platform/message_box.h"
#include "readers/load_host.h"

namespace hv::listing {

void progressMax(double max) { loadHost().setProgressMax(static_cast<float>(max)); }

void progressValue(double value) { loadHost().setProgressValue(static_cast<float>(value)); }

void progressReset() {
  try {
    loadHost().setProgressValue(0.0f);
  } catch (...) {
  }
}

StepProgress::StepProgress(double max) : max_(max), steps_(loadHost().progressSteps()) { progressMax(max); }

void StepProgress::set(double value) {
  // With 100 steps and a maximum of 1000, value 4 gives 0.4, step 0, and value 5 gives 0.5,
  // rounded up to step 1, so the bar is written again. shown_ starts at -1, so step 0 is written
  // too. Without a positive step count every value is passed on. The maximum must not be 0 here;
  // listFiles creates the object only when there are files.
  if (steps_ > 0) {
    // Worked out as the bar works out its position.
    const long long at = std::llround(steps_ * static_cast<double>(static_cast<float>(value)) /
                                      static_cast<double>(static_cast<float>(max_)));
    if (at == shown_) return;
    shown_ = at;
  }
  progressValue(value);
}

void fail(DirectoryTable& table, int32_t& count, int errorNumber, const std::string& folder,
          bool readErrorMessage) {
  table.clear();
  count = 0;
  progressReset();
  if (readErrorMessage && errorNumber == err::PathFileAccess) ReportPathReadError(folder);
}

int& unreadableFiles() {
  static int n = 0;
  return n;
}

// Must be called from inside a catch block, because it reads the current exception and may rethrow
// it.
void entryFailed(DirectoryTable& table, int32_t& count, int32_t rowsBefore) {
  const int number = currentErrorNumber();
  if (number == err::OutOfMemory) throw;
  if (number == err::InputPastEnd) return;
  // Leftover text must go, since the next file reuses these rows: with rowsBefore 4 and count 5,
  // row 5 is cleared and filled again.
  for (int32_t row = rowsBefore + 1; row <= count; ++row)
    for (int c = 0; c < dircol::Count; ++c) table.at(row, c).clear();
  count = rowsBefore;
  ++unreadableFiles();
}

void listFiles(const FolderFiles* files, std::string& folder, DirectoryTable& table, int32_t& count,
               std::string_view pattern, bool readErrorMessage,
               const std::function<void(const std::string& name, bool dates)>& eachFile,
               const std::function<void(const std::vector<std::string>& names)>& prepare) {
  try {
    AddBackslash(folder);
    const std::vector<std::string> names =
        files ? files->find(pattern, kMaxFiles) : findFiles(folder, pattern, kMaxFiles);
    const int n = static_cast<int>(names.size());
    if (n > 0) {
      if (prepare) prepare(names);
      StepProgress progress(n);
      // One row per file is the upper limit; count may end lower when files are left out.
      table.resize(n);
      const bool dates = RetrieveDateRange();
      for (int k = 1; k <= n; ++k) {
        progress.set(k);
        const int32_t before = count;
        try {
          eachFile(names[static_cast<size_t>(k - 1)], dates);
        } catch (...) {
          // What entryFailed rethrows leaves the loop for the outer handler, which empties the
          // whole listing.
          entryFailed(table, count, before);
        }
      }
    }
    progressReset();
  } catch (...) {
    fail(table, count, currentErrorNumber(), folder, readErrorMessage);
  }
}

void fillRow(DirectoryTable& table, int row, const Row& r) {
  table.at(row, dircol::Symbol) = r.symbol;
  table.at(row, dircol::Security) = r.name;
  table.at(row, dircol::Format) = r.code;
  table.at(row, dircol::FilePath) = r.folder;
  table.at(row, dircol::FileName) = r.fileName;
}

void setDates(DirectoryTable& table, int row, DateTime first, DateTime last) {
  table.at(row, dircol::StartDate) = formatDate(first);
  table.at(row, dircol::EndDate) = formatDate(last);
}

std::string_view trimBlanks(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string stem4(std::string_view fileName) {
  return fileName.size() > 4 ? std::string(fileName.substr(0, fileName.size() - 4)) : std::string();
}

DataFile DataFile::open(const std::string& path, int64_t head) {
  const OpenedFile f = openRegularFile(path);
  DataFile file(f.fd, f.size);
  // Limited to the file's length, so a 60-byte file opened with head 4096 has a 60-byte head; 0
  // turns the head off.
  file.headSize_ = std::min(std::max<int64_t>(head, 0), f.size);
  return file;
}

// The source's descriptor becomes -1, so only the new object closes the file.
DataFile::DataFile(DataFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      size_(other.size_),
      headSize_(other.headSize_),
      headRead_(other.headRead_),
      head_(std::move(other.head_)) {}

DataFile::~DataFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::string DataFile::upTo(int64_t pos, int64_t width) const {
  if (pos < 0 || width < 0) raise(err::InputPastEnd);
  // In a 60-byte file, 20 bytes from 50 become 10, and a read from 70 becomes 0.
  const int64_t wanted = pos >= size_ ? 0 : std::min(width, size_ - pos);
  // The head is fetched at the first read that lies in it.
  if (!headRead_ && wanted > 0 && pos + wanted <= headSize_) {
    head_ = read(0, headSize_);
    headRead_ = true;
  }
  if (pos + wanted <= static_cast<int64_t>(head_.size()))
    return head_.substr(static_cast<size_t>(pos), static_cast<size_t>(wanted));
  return read(pos, wanted);
}

// Reads up to width bytes from pos: fewer where the file ends.
std::string DataFile::read(int64_t pos, int64_t width) const {
  std::string out(static_cast<size_t>(width), '\0');
  size_t done = 0;
  // pread may deliver less than asked, so it is repeated until the width is filled or the file
  // ends; an interrupted call is simply retried.
  while (done < out.size()) {
    const ssize_t got = ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(pos + static_cast<int64_t>(done)));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) raise(err::PathFileAccess);
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  out.resize(done);
  return out;
}

std::string DataFile::bytes(int64_t pos, int64_t width) const {
  std::string out = upTo(pos, width);
  if (static_cast<int64_t>(out.size()) != width) raise(err::InputPastEnd);
  return out;
}

int16_t DataFile::i16(int64_t pos) const { return le16(bytes(pos, 2).data()); }

float DataFile::f32(int64_t pos) const { return leF32(bytes(pos, 4).data()); }

std::optional<std::string> resolveSubfolder(const std::string& folder, std::string_view name) {
  if (!isPlainFileName(name)) return std::nullopt;
  const std::string dir = addSeparator(folder);
  // Trying the exact name first gives it priority over entries that differ only in case.
  if (folderExists(dir + std::string(name))) return dir + std::string(name) + "/";
  DIR* d = ::opendir(dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* e = ::readdir(d)) {
    if (iequals(e->d_name, name) && folderExists(dir + e->d_name)) {
      // Uses the spelling on disk, not the one asked for, so the path also opens on a
      // case-sensitive file system.
      found = dir + e->d_name + "/";
      break;
    }
  }
  ::closedir(d);
  return found;
}

bool usableInPath(std::string_view text) { return isPlainFileName(text); }

}  // namespace hv::listing
