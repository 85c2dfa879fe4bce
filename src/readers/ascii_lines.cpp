#include "readers/ascii_lines.h"

#include <cstring>

#include "base/runtime_error.h"

namespace hv {

namespace {

enum class Scan { Line, NeedMore, End };

// The line at pos of buf. complete: nothing follows buf (else a line that
// reaches the end of buf, or a carriage return there whose line feed may
// follow, needs more bytes).
Scan scanLine(std::string_view buf, bool complete, size_t& pos, std::string_view& line) {
  if (pos >= buf.size()) return complete ? Scan::End : Scan::NeedMore;
  const void* cr = std::memchr(buf.data() + pos, '\r', buf.size() - pos);
  if (!cr && !complete) return Scan::NeedMore;
  const size_t end = cr ? static_cast<size_t>(static_cast<const char*>(cr) - buf.data()) : buf.size();
  if (cr && end + 1 == buf.size() && !complete) return Scan::NeedMore;
  line = buf.substr(pos, end - pos);
  pos = end;
  if (pos < buf.size()) {
    ++pos;
    if (pos < buf.size() && buf[pos] == '\n') ++pos;
  }
  return Scan::Line;
}

constexpr size_t kBuffer = 256 * 1024;

}  // namespace

bool nextLine(std::string_view text, size_t& pos, std::string_view& line) {
  return scanLine(text, true, pos, line) == Scan::Line;
}

ASCIILineReader::ASCIILineReader(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {
  if (!file_) raise(err::FileNotFound);
  buf_.resize(kBuffer);
}

void ASCIILineReader::refill() {
  // Keep the unfinished line at the front; a line longer than the buffer
  // doubles it.
  std::memmove(buf_.data(), buf_.data() + pos_, end_ - pos_);
  end_ -= pos_;
  pos_ = 0;
  if (end_ == buf_.size()) buf_.resize(buf_.size() * 2);
  const size_t got = std::fread(buf_.data() + end_, 1, buf_.size() - end_, file_.get());
  if (std::ferror(file_.get())) raise(err::PathFileAccess);
  end_ += got;
  if (got == 0) eof_ = true;
}

bool ASCIILineReader::next(std::string_view& line) {
  while (true) {
    switch (scanLine(std::string_view(buf_.data(), end_), eof_, pos_, line)) {
      case Scan::Line: return true;
      case Scan::End: return false;
      case Scan::NeedMore: refill(); break;
    }
  }
}

}  // namespace hv
