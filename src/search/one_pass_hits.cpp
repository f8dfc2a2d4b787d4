#include "search/one_pass_hits.h"

#include <string.h>  // memrchr

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "msgbase/line_ends.h"
#include "msgbase/message_page.h"
#include "msgbase/opening_kludges.h"
#include "platform/page_buffer.h"
#include "search/find_folded.h"

namespace tamrix {
namespace {

// The pieces the buffer holds at first: a message longer than that
// makes it grow.
constexpr size_t kFirstPieces = 4;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The last CR or LF in [from, to), or nullptr.
const char* LastLineEndByte(const char* from, const char* to) {
  const auto* lf = static_cast<const char*>(memrchr(from, '\n', static_cast<size_t>(to - from)));
  const char* after = lf != nullptr ? lf + 1 : from;
  const auto* cr = static_cast<const char*>(memrchr(after, '\r', static_cast<size_t>(to - after)));
  return cr != nullptr ? cr : lf;
}

class OnePass {
 public:
  OnePass(MessageFile& file, const Settings& settings, std::string_view pattern,
          KludgeLines kludges, const AbortPoll& poll, size_t pieceBytes)
      : file_(file),
        settings_(settings),
        skipTable_(BuildSkipTable(pattern)),
        search_(pattern, skipTable_, kludges),
        poll_(poll),
        piece_(std::max<size_t>(pieceBytes, 1)),
        buffer_(kFirstPieces * piece_ + kPageBytes),
        separatorCanMatch_(settings.separatorCanMatchALine()) {}

  OnePassHits Run() {
    for (;;) {
      if (SearchWholeMessages()) return {OnePassHits::Outcome::Counted, hits_};
      KeepFromNext();
      switch (ReadPiece()) {
        case Read::Added:
          break;
        case Read::Full:
          return {OnePassHits::Outcome::MessageTooLong, 0};
        case Read::Aborted:
          return {OnePassHits::Outcome::Aborted, 0};
      }
    }
  }

 private:
  // Where a message's body ends: at the next separator line, at the end
  // of the data, or beyond the bytes buffered so far.
  struct BodyEnd {
    enum class Stop { Separator, DataEnd, NeedBytes };
    Stop stop;
    size_t at = 0;
  };
  enum class Read { Added, Full, Aborted };

  const char* At(size_t index) const { return buffer_.data() + index; }
  size_t IndexOf(const char* p) const { return static_cast<size_t>(p - buffer_.data()); }

  // The index count lines after at (each up to its line end, a CR LF
  // being one); none when the buffer ends before that is known. At the end
  // of the data a line runs to it, and the lines after it are empty.
  std::optional<size_t> SkipLines(size_t at, int count) const {
    for (int k = 0; k < count; ++k) {
      const char* end = At(length_);
      const char* stop = FindLineEnd(At(at), end);
      if (stop == end) return dataEnded_ ? std::optional<size_t>(length_) : std::nullopt;
      at = IndexOf(stop) + 1;
      if (*stop != '\r') continue;
      if (at == length_ && !dataEnded_) return std::nullopt;
      if (at < length_ && *At(at) == '\n') ++at;
    }
    return at;
  }

  // The separator looked for from the body's start: its first byte, then
  // whether a line begins there and holds it all.
  BodyEnd FindBodyEnd(size_t bodyStart) const {
    using Stop = BodyEnd::Stop;
    const BodyEnd atDataEnd{dataEnded_ ? Stop::DataEnd : Stop::NeedBytes, length_};
    if (bodyStart >= length_) return atDataEnd;
    const std::string& separator = settings_.separator;
    // Every line is a separator: the body's first one is the next.
    if (separator.empty()) return {Stop::Separator, bodyStart};
    if (!separatorCanMatch_) return atDataEnd;
    const char* end = At(length_);
    for (const char* p = At(bodyStart);
         (p = static_cast<const char*>(std::memchr(p, separator[0], static_cast<size_t>(end - p)))) !=
         nullptr;
         ++p) {
      if (p != At(bodyStart) && !IsLineEnd(p[-1])) continue;
      if (static_cast<size_t>(end - p) < separator.size()) {
        if (dataEnded_) break;
        return {Stop::NeedBytes, 0};
      }
      if (std::memcmp(p, separator.data(), separator.size()) == 0) {
        return {Stop::Separator, IndexOf(p)};
      }
    }
    return atDataEnd;
  }

  // Where the last line of [from, to) starts, to being a line's start or
  // the end of the data; from when there is no line before it.
  size_t LastLineStart(size_t from, size_t to) const {
    if (to <= from) return from;
    size_t at = to;
    if (IsLineEnd(*At(at - 1))) {
      --at;
      if (*At(at) == '\n' && at > from && *At(at - 1) == '\r') --at;
    }
    const char* end = LastLineEndByte(At(from), At(at));
    return end != nullptr ? IndexOf(end) + 1 : from;
  }

  // The lines of [from, to), whole lines from a line's start.
  int32_t LinesIn(size_t from, size_t to) const {
    int64_t lines = 0;
    for (size_t i = from; i < to; ++i) {
      const char c = *At(i);
      if (c == '\r' || (c == '\n' && (i == from || *At(i - 1) != '\r'))) ++lines;
    }
    return static_cast<int32_t>(std::min<int64_t>(lines, std::numeric_limits<int32_t>::max()));
  }

  // The page the kludge lines that open the body name, when it is not the
  // dump's: as the loader tells it, from the body's first bytes.
  std::optional<CodePage> OwnPage(size_t bodyStart) const {
    const char first = *At(bodyStart);
    if (first != '\x01' && first != 'A') return std::nullopt;
    const size_t end = std::min(length_, bodyStart + kOpeningKludgeWindow);
    OpeningKludges kludges;
    ReadOpeningKludges(At(bodyStart), At(end), settings_.separator, kludges);
    return kludges.page == file_.codePage() ? std::nullopt : kludges.page;
  }

  // Whether the shown lines [bodyStart, shownEnd) hold a match; those of a
  // message in a page of its own are read again, converted, as the search
  // view reads them.
  bool Holds(size_t bodyStart, size_t shownEnd) {
    const std::optional<CodePage> page = OwnPage(bodyStart);
    if (!page) return search_.HoldsInLines(std::string_view(At(bodyStart), shownEnd - bodyStart));
    MessageEntry entry;
    entry.bodyPos = bufferOffset_ + static_cast<int64_t>(bodyStart);
    entry.bodyLines = LinesIn(bodyStart, shownEnd);
    return search_.Scan(entry, file_, text_.For(file_.codePage(), page));
  }

  // Searches the messages from next_ on while they lie whole in the
  // buffer; true once the last one of the data was searched.
  bool SearchWholeMessages() {
    using Stop = BodyEnd::Stop;
    if (!leadPassed_) {
      const std::optional<size_t> first = SkipLines(next_, settings_.leadLines);
      if (!first) return false;
      next_ = *first;
      leadPassed_ = true;
    }
    for (;;) {
      // The separator line and the header block.
      const std::optional<size_t> bodyStart = SkipLines(next_, settings_.headerLines + 2);
      if (!bodyStart) return false;
      const BodyEnd end = FindBodyEnd(*bodyStart);
      if (end.stop == Stop::NeedBytes) return false;
      // The line before the next separator line is not shown, nor are the
      // last two at the end of the data.
      size_t shownEnd = LastLineStart(*bodyStart, end.at);
      if (end.stop == Stop::DataEnd) shownEnd = LastLineStart(*bodyStart, shownEnd);
      if (shownEnd > *bodyStart && Holds(*bodyStart, shownEnd)) ++hits_;
      if (end.stop == Stop::DataEnd) return true;
      next_ = end.at;
    }
  }

  // Moves the bytes from next_ on to the buffer's start, at the place
  // within a page their file offset has, so that reads stay in step with
  // the pages.
  void KeepFromNext() {
    const int64_t offset = bufferOffset_ + static_cast<int64_t>(next_);
    const auto to = static_cast<size_t>(offset % static_cast<int64_t>(kPageBytes));
    const size_t kept = length_ - next_;
    if (to != next_) std::memmove(buffer_.data() + to, At(next_), kept);
    bufferOffset_ = offset - static_cast<int64_t>(to);
    length_ = to + kept;
    next_ = to;
  }

  // Doubles the buffer, up to kOnePassPieces pieces; false when it holds
  // that many already.
  bool Grow() {
    const size_t most = kOnePassPieces * piece_ + kPageBytes;
    if (buffer_.size() >= most) return false;
    PageBuffer larger(std::min(2 * buffer_.size(), most));
    std::memcpy(larger.data(), buffer_.data(), length_);
    buffer_ = std::move(larger);
    return true;
  }

  // Appends the next piece of the file; a 0x1A in it, or a read that
  // finds nothing (the end of the file or a failure), ends the data.
  Read ReadPiece() {
    if (length_ == buffer_.size() && !Grow()) return Read::Full;
    const size_t room = std::min(piece_, buffer_.size() - length_);
    const ReadResult got =
        file_.ReadAt(bufferOffset_ + static_cast<int64_t>(length_), buffer_.data() + length_, room);
    const void* mark = std::memchr(At(length_), kEndOfFileMark, got.bytes);
    if (got.bytes == 0 || mark != nullptr) dataEnded_ = true;
    length_ = mark != nullptr ? IndexOf(static_cast<const char*>(mark)) : length_ + got.bytes;
    return poll_ && poll_() ? Read::Aborted : Read::Added;
  }

  MessageFile& file_;
  const Settings& settings_;
  const SkipTable skipTable_;
  const MessageSearch search_;
  const AbortPoll& poll_;
  const size_t piece_;
  PageBuffer buffer_;
  const bool separatorCanMatch_;
  int64_t bufferOffset_ = 0;  // the file offset of buffer_[0], a whole number of pages
  size_t length_ = 0;         // the bytes buffered
  bool dataEnded_ = false;    // no byte follows the buffered ones
  size_t next_ = 0;           // where the lead lines or the next message start
  bool leadPassed_ = false;
  int64_t hits_ = 0;
  MessageText text_;
};

}  // namespace

OnePassHits CountHitsInOnePass(MessageFile& file, const Settings& settings,
                               std::string_view pattern, KludgeLines kludges,
                               const AbortPoll& poll, size_t pieceBytes) {
  return OnePass(file, settings, pattern, kludges, poll, pieceBytes).Run();
}

}  // namespace tamrix
