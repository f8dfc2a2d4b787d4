#include "msgbase/message_file.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

#include "msgbase/line_ends.h"
#include "platform/simd/dispatch.h"

namespace tamrix {
namespace {

constexpr char kEndOfFile = kEndOfFileMark;

// Takes whole lines from the line start next on while lines (those taken
// so far) is below maxLines, one at a time; returns the start of the first
// line not taken. A 0x1A ends them; a CR as the last byte before end is a
// line end not yet whole (an LF may follow it).
const char* TakeLines(const char* next, const char* end, int32_t maxLines, int32_t& lines) {
  while (lines < maxLines) {
    const char* stop = FindLineEnd(next, end);
    if (stop == end || (*stop == '\r' && stop + 1 == end)) break;
    if (*stop == kEndOfFile) {
      if (stop != next) ++lines;
      return stop;
    }
    next = stop + (*stop == '\r' && stop[1] == '\n' ? 2 : 1);
    ++lines;
  }
  return next;
}

// The line ends in the register at p, an LF right after a CR left out
// (the byte before p is read).
template <typename V>
TAMRIX_KERNEL V LineEndsAt(const char* p) {
  const V bytes = V::Load(p);
  const V afterCr = V::Load(p - 1) == V::Splat('\r');
  return (bytes == V::Splat('\r')) | AndNot(bytes == V::Splat('\n'), afterCr);
}

struct CountLinesKernel {
  // TakeLines for a next past a line end (the byte before it is read), but
  // whole registers are counted at once while they end fewer lines than
  // are left and hold no 0x1A; stops before the register that does, or
  // where no more than one register is left (so a register's last CR
  // shows its LF).
  template <typename V>
  TAMRIX_KERNEL static const char* Run(const char* next, const char* end, int32_t maxLines, int32_t& lines) {
    int32_t left = maxLines - lines;
    const char* ended = nullptr;  // the last register a counted line ends in
    for (const char* p = next; end - p > V::kLanes; p += V::kLanes) {
      const V ends = LineEndsAt<V>(p);
      const auto count = static_cast<int32_t>((ends & V::Splat(1)).Sum());
      if (count >= left || (V::Load(p) == V::Splat(kEndOfFile)).Any()) break;
      left -= count;
      ended = count != 0 ? p : ended;
    }
    lines = maxLines - left;
    if (ended == nullptr) return next;
    const int last = 63 - std::countl_zero(LineEndsAt<V>(ended).Bits());
    return ended + last + (ended[last] == '\r' && ended[last + 1] == '\n' ? 2 : 1);
  }
};

const char* CountLinesByBlocks(const char* next, const char* end, int32_t maxLines,
                               int32_t& lines) {
  return simd::Run<CountLinesKernel>(next, end, maxLines, lines);
}

}  // namespace

MessageFile::~MessageFile() { Close(); }

Result<void> MessageFile::Open(const std::string& path) { return OpenFile(FileSource::Open(path)); }

Result<void> MessageFile::Open(PreparedDump dump) {
  if (dump.memory) {
    Open(std::make_unique<MemoryCopySource>(std::move(*dump.memory)));
  } else if (Result<void> opened = OpenFile(FileSource::Adopt(std::move(dump.descriptor)));
             !opened) {
    return opened;
  }
  origin_ = dump.origin;
  codePage_ = dump.codePage;
  keptSeparators_ = std::move(dump.keptSeparators);
  return {};
}

Result<void> MessageFile::OpenFile(Result<std::unique_ptr<FileSource>> file) {
  if (!file) {
    Close();
    return file.error();
  }
  const FileIdentity identity = (*file)->Identity();
  Open(std::move(*file));
  identity_ = identity;
  return {};
}

void MessageFile::Open(std::unique_ptr<ByteSource> source) {
  Close();
  source_ = std::move(source);
  buffer_ = PageBuffer(kBufferSize);
}

void MessageFile::Close() {
  source_.reset();
  identity_ = {};
  position_ = 0;
  bufferStart_ = 0;
  bufferLength_ = 0;
  ClearReadError();
  origin_.reset();
  codePage_ = CodePage::Cp866;
  keptSeparators_ = {};
  buffer_ = PageBuffer();
}

bool MessageFile::Fill(int64_t keepFrom) {
  if (Buffered()) return true;
  if (source_ == nullptr) return false;
  const int64_t bufferEnd = bufferStart_ + static_cast<int64_t>(bufferLength_);
  // A sequential refill keeps the tail from keepFrom when it is at most
  // half the buffer; any other move starts the buffer afresh. Either way
  // the buffer starts at a page boundary of the file, so that the read
  // lands at the same place within a page as it lies in the file.
  const auto pageStart = [](int64_t offset) {
    return offset / static_cast<int64_t>(kPageBytes) * static_cast<int64_t>(kPageBytes);
  };
  size_t kept = 0;
  if (position_ == bufferEnd && keepFrom >= bufferStart_ && keepFrom <= position_ &&
      position_ - keepFrom <= static_cast<int64_t>(buffer_.size() / 2)) {
    const int64_t from = std::max(pageStart(keepFrom), bufferStart_);
    kept = static_cast<size_t>(position_ - from);
    std::memmove(buffer_.data(), buffer_.data() + (from - bufferStart_), kept);
    bufferStart_ = from;
  } else {
    bufferStart_ = pageStart(position_);
  }
  bufferLength_ = kept;
  // Reads on until position_ lies in the buffer: a source may give fewer
  // bytes than asked for.
  while (!Buffered()) {
    ++diskReads_;
    const ReadResult read = ReadAt(bufferStart_ + static_cast<int64_t>(bufferLength_),
                                   buffer_.data() + bufferLength_, buffer_.size() - bufferLength_);
    if (read.bytes == 0) return false;
    bufferLength_ += read.bytes;
  }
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
    ConsumeLineEnd(lineStart);
    return;
  }
}

void MessageFile::ConsumeLineEnd(int64_t keepFrom) {
  const char endByte = buffer_[static_cast<size_t>(position_ - bufferStart_)];
  if (endByte == kEndOfFile) return;  // the file ends here; nothing is consumed
  ++position_;
  if (endByte == '\r' && (Buffered() || Fill(keepFrom)) &&
      buffer_[static_cast<size_t>(position_ - bufferStart_)] == '\n') {
    ++position_;
  }
}

MessageFile::PieceEnd MessageFile::ReadLinePiece(std::string& piece, size_t maxBytes) {
  piece.clear();
  const int64_t pieceStart = position_;
  while (piece.size() < maxBytes && (Buffered() || Fill(pieceStart))) {
    const char* begin = buffer_.data() + (position_ - bufferStart_);
    const size_t room = std::min(bufferLength_ - static_cast<size_t>(position_ - bufferStart_),
                                 maxBytes - piece.size());
    const char* stop = FindLineEnd(begin, begin + room);
    piece.append(begin, stop);
    position_ += stop - begin;
    if (stop == begin + room) continue;
    if (*stop == kEndOfFile) return PieceEnd::DataEnd;
    ConsumeLineEnd(pieceStart);
    return PieceEnd::LineEnd;
  }
  return piece.size() < maxBytes ? PieceEnd::DataEnd : PieceEnd::More;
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

std::string_view MessageFile::ReadBufferedLines(int32_t maxLines, int32_t& lines) {
  lines = 0;
  if (maxLines < 1 || !(Buffered() || Fill(position_))) return {};
  const char* begin = buffer_.data() + (position_ - bufferStart_);
  const char* end = buffer_.data() + bufferLength_;
  // The first line alone: the byte before it need not belong to its line end.
  const char* next = TakeLines(begin, end, 1, lines);
  if (lines == 1) {
    next = TakeLines(CountLinesByBlocks(next, end, maxLines, lines), end, maxLines, lines);
  }
  position_ += next - begin;
  return {begin, static_cast<size_t>(next - begin)};
}

ReadResult MessageFile::ReadAt(int64_t offset, char* into, size_t size) const {
  const ReadResult read = source_ ? source_->ReadAt(offset, into, size) : ReadResult{0, EBADF};
  KeepReadError(read.error);
  return read;
}

void MessageFile::KeepReadError(int error) const {
  int none = 0;
  if (error != 0) readError_.compare_exchange_strong(none, error, std::memory_order_relaxed);
}

int64_t MessageFile::SkipLines(int64_t count) {
  int64_t done = 0;
  while (done < count) {
    int32_t lines = 0;
    ReadBufferedLines(static_cast<int32_t>(std::min<int64_t>(count - done, INT32_MAX)), lines);
    if (lines == 0) {  // the next line reaches the buffer's end
      if (AtEnd()) break;
      SkipLine();
      lines = 1;
    }
    done += lines;
  }
  return done;
}

void MessageFile::Seek(int64_t offset) { position_ = std::max<int64_t>(offset, 0); }

bool MessageFile::AtEnd() {
  return !(Buffered() || Fill(position_)) ||
         buffer_[static_cast<size_t>(position_ - bufferStart_)] == kEndOfFile;
}

}  // namespace tamrix
