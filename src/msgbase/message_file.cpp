#include "msgbase/message_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tamrix {
namespace {

constexpr char kEndOfFile = 0x1A;

// True when one of the eight bytes of word is below 0x1B. Exact: a borrow
// can only start at a byte that is below 0x1B itself.
inline bool HasByteBelow1B(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  return ((word - kOnes * 0x1B) & ~word & (kOnes * 0x80)) != 0;
}

// The first CR, LF or 0x1A in [begin, end), or end. Text holds few bytes
// below 0x1B, so eight bytes are tested at a time.
const char* FindLineEnd(const char* begin, const char* end) {
  const char* p = begin;
  for (;;) {
    uint64_t word = 0;
    while (end - p >= 8) {
      std::memcpy(&word, p, 8);
      if (HasByteBelow1B(word)) break;
      p += 8;
    }
    const char* stop = std::min(p + 8, end);
    for (; p < stop; ++p) {
      const char c = *p;
      if (c == '\r' || c == '\n' || c == kEndOfFile) return p;
    }
    if (p == end) return end;
  }
}

}  // namespace

MessageFile::~MessageFile() { Close(); }

bool MessageFile::Open(const std::string& path) {
  Close();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  fd_ = fd;
  device_ = st.st_dev;
  inode_ = st.st_ino;
  buffer_.resize(kBufferSize);
  return true;
}

void MessageFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  device_ = 0;
  inode_ = 0;
  position_ = 0;
  bufferStart_ = 0;
  bufferLength_ = 0;
  endOffset_ = -1;
  buffer_.clear();
  buffer_.shrink_to_fit();
}

bool MessageFile::Fill(int64_t keepFrom) {
  if (Buffered()) return true;
  const int64_t bufferEnd = bufferStart_ + static_cast<int64_t>(bufferLength_);
  if (fd_ < 0 || (endOffset_ >= 0 && position_ >= endOffset_)) return false;
  // A sequential refill keeps the tail from keepFrom when it is at most
  // half the buffer; any other move starts the buffer afresh.
  size_t kept = 0;
  if (position_ == bufferEnd && keepFrom >= bufferStart_ && keepFrom <= position_ &&
      position_ - keepFrom <= static_cast<int64_t>(buffer_.size() / 2)) {
    kept = static_cast<size_t>(position_ - keepFrom);
    std::memmove(buffer_.data(), buffer_.data() + (keepFrom - bufferStart_), kept);
    bufferStart_ = keepFrom;
  } else {
    bufferStart_ = position_;
  }
  bufferLength_ = kept;
  ssize_t n = 0;
  do {
    ++diskReads_;
    n = pread(fd_, buffer_.data() + kept, buffer_.size() - kept, position_);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {  // the end, or a read error: either way there is no more
    endOffset_ = position_;
    return false;
  }
  bufferLength_ = kept + static_cast<size_t>(n);
  return true;
}

void MessageFile::Scan(std::string* line, size_t limit) {
  if (line != nullptr) line->clear();
  const int64_t lineStart = position_;
  while (Buffered() || Fill(lineStart)) {
    const char* begin = buffer_.data() + (position_ - bufferStart_);
    const char* end = buffer_.data() + bufferLength_;
    const char* stop = FindLineEnd(begin, end);
    if (line != nullptr && line->size() < limit) {
      line->append(begin, std::min(static_cast<size_t>(stop - begin), limit - line->size()));
    }
    position_ += stop - begin;
    if (stop == end) continue;
    if (*stop == kEndOfFile) return;  // the file ends here; nothing is consumed
    ++position_;
    if (*stop == '\r' && (Buffered() || Fill(lineStart)) &&
        buffer_[position_ - bufferStart_] == '\n') {
      ++position_;
    }
    return;
  }
}

std::string MessageFile::ReadLine() {
  std::string line;
  Scan(&line, kMaxLine);
  return line;
}

void MessageFile::ReadLine(std::string& line) { Scan(&line, kMaxLine); }

void MessageFile::ReadWholeLine(std::string& line) { Scan(&line, std::string::npos); }

void MessageFile::SkipLine() { Scan(nullptr, 0); }

bool MessageFile::SkipLineStartingWith(std::string_view prefix) {
  if (prefix.size() > kMaxLine) {  // longer than any line ReadLine returns
    SkipLine();
    return false;
  }
  // Compared in the buffer when the line's start lies there whole (no
  // line holds a line-end byte, so the prefix cannot match across one).
  if (Buffered() &&
      bufferLength_ - static_cast<size_t>(position_ - bufferStart_) >= prefix.size()) {
    const char* start = buffer_.data() + (position_ - bufferStart_);
    const bool matches = std::equal(prefix.begin(), prefix.end(), start, [](char want, char got) {
      return want == got && want != '\r' && want != '\n' && want != kEndOfFile;
    });
    SkipLine();
    return matches;
  }
  Scan(&prefix_, prefix.size());
  return prefix_ == prefix;
}

void MessageFile::Seek(int64_t offset) { position_ = std::max<int64_t>(offset, 0); }

bool MessageFile::AtEnd() {
  return !(Buffered() || Fill(position_)) || buffer_[position_ - bufferStart_] == kEndOfFile;
}

}  // namespace tamrix
