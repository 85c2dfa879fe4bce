#include "readers/ascii_lines.h"

#include <unistd.h>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/runtime_error.h"
#include "readers/record_reader.h"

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

}  // namespace

bool nextLine(std::string_view text, size_t& pos, std::string_view& line) {
  return scanLine(text, true, pos, line) == Scan::Line;
}

LineTally tallyLines(std::string_view block) {
  LineTally t;
  const size_t size = block.size();
  if (size == 0) return t;
  const auto* b = reinterpret_cast<const unsigned char*>(block.data());
  // Every line but a last one without a line end ends at a carriage return;
  // the line is empty when the return opens the run or follows another line
  // end. A line feed belongs to a line end only right after a return; any
  // other one, or a double quote, makes the run not plain.
  size_t returns = b[0] == '\r', empty = returns;
  bool odd = b[0] == '\n' || b[0] == '"';
  size_t i = 1;
#if defined(__SSE2__)
  {
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), quote = _mm_set1_epi8('"');
    const __m128i zero = _mm_setzero_si128();
    __m128i bad = zero;
    while (i + 16 <= size) {
      // Byte-wide counters, folded into the sums before they can wrap.
      __m128i nReturns = zero, nEmpty = zero;
      for (int round = 0; round < 255 && i + 16 <= size; ++round, i += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i - 1));
        const __m128i isCr = _mm_cmpeq_epi8(c, cr), isLf = _mm_cmpeq_epi8(c, lf);
        const __m128i afterCr = _mm_cmpeq_epi8(p, cr);
        const __m128i afterEnd = _mm_or_si128(afterCr, _mm_cmpeq_epi8(p, lf));
        bad = _mm_or_si128(bad, _mm_or_si128(_mm_cmpeq_epi8(c, quote), _mm_andnot_si128(afterCr, isLf)));
        nReturns = _mm_sub_epi8(nReturns, isCr);
        nEmpty = _mm_sub_epi8(nEmpty, _mm_and_si128(isCr, afterEnd));
      }
      const __m128i r = _mm_sad_epu8(nReturns, zero), e = _mm_sad_epu8(nEmpty, zero);
      returns += static_cast<size_t>(_mm_cvtsi128_si32(r)) + static_cast<size_t>(_mm_extract_epi16(r, 4));
      empty += static_cast<size_t>(_mm_cvtsi128_si32(e)) + static_cast<size_t>(_mm_extract_epi16(e, 4));
    }
    odd = odd || _mm_movemask_epi8(bad) != 0;
  }
#endif
  for (; i < size; ++i) {
    const unsigned char c = b[i], prev = b[i - 1];
    returns += c == '\r';
    empty += (c == '\r') & ((prev == '\r') | (prev == '\n'));
    odd = odd || c == '"' || (c == '\n' && prev != '\r');
  }
  t.plain = !odd;
  const unsigned char last = b[size - 1];
  const bool open = !(last == '\r' || (last == '\n' && size > 1 && b[size - 2] == '\r'));
  t.lines = static_cast<int64_t>(returns) + (open ? 1 : 0);
  t.nonEmpty = t.lines - static_cast<int64_t>(empty);
  return t;
}

ASCIILineReader::ASCIILineReader(const std::string& path, size_t bufferSize) {
  // Opened as the other readers open their files, so that a file the user
  // may not read is reported as such (75), not as missing (53).
  const OpenedFile opened = openRegularFile(path);
  file_.reset(::fdopen(opened.fd, "rb"));
  if (!file_) {
    ::close(opened.fd);
    raise(err::PathFileAccess);
  }
  buf_.resize(bufferSize < 2 ? 2 : bufferSize);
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

namespace hv {

bool ASCIILineReader::nextBlock(std::string_view& block) {
  while (true) {
    if (eof_) {
      if (pos_ >= end_) return false;
      block = std::string_view(buf_.data() + pos_, end_ - pos_);
      pos_ = end_;
      return true;
    }
    // The last return before the buffer's final byte: a line feed that
    // belongs to it is already in the buffer.
    if (end_ > pos_ + 1) {
      if (const void* cr = ::memrchr(buf_.data() + pos_, '\r', end_ - 1 - pos_)) {
        size_t stop = static_cast<size_t>(static_cast<const char*>(cr) - buf_.data()) + 1;
        if (buf_[stop] == '\n') ++stop;
        block = std::string_view(buf_.data() + pos_, stop - pos_);
        pos_ = stop;
        return true;
      }
    }
    refill();
  }
}

}  // namespace hv
