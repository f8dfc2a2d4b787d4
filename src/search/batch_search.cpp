#include "search/batch_search.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "msgbase/chunk_reader.h"
#include "msgbase/shown_lines.h"
#include "platform/cp866.h"

namespace tamrix {
namespace {

constexpr int64_t kNoEnd = std::numeric_limits<int64_t>::max();
constexpr char kEndOfFileMark = 0x1A;
// Bytes kept before the next place to test: enough to find the line start
// of a match that begins within the first kMaxLine characters of its line.
constexpr int64_t kBackRoom = MessageFile::kMaxLine + 1;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Whether the match at p, offset column bytes past the body's first byte,
// starts at most latest characters into its line.
bool StartsByColumn(const char* p, int64_t fromBodyStart, size_t latest) {
  const int64_t reach = std::min<int64_t>(fromBodyStart, static_cast<int64_t>(latest) + 1);
  for (int64_t back = 1; back <= reach; ++back) {
    if (IsLineEnd(p[-back])) return true;
  }
  return fromBodyStart <= static_cast<int64_t>(latest);
}

// Where the line of the match at p, offset at, starts, when StartsByColumn
// holds for it: after the line end before it, or the body's start begin.
int64_t LineStartOf(const char* p, int64_t at, int64_t begin) {
  for (int64_t back = 1; at - back >= begin; ++back) {
    if (IsLineEnd(p[-back])) return at - back + 1;
  }
  return begin;
}

// Bytes of a line's start that tell whether it is hidden with the kludges.
constexpr int kHiddenPrefix = 8;

}  // namespace

// The file in chunks from the first body of the run to the end of its last
// message, and single bytes past the chunk for the rare place that needs
// them (a match near the end of a very long line). The data ends at the
// first 0x1A at or after markFrom (the file's last body, when the run
// holds it), as the text the last message shows does.
class BatchSearch::Reader {
 public:
  Reader(MessageFile& file, int64_t from, int64_t to, int64_t markFrom,
         const std::function<bool()>& stop)
      : file_(file), chunks_(file, from - from % static_cast<int64_t>(ChunkReader::kKeep), to),
        markFrom_(markFrom), messageBegin_(from), stop_(stop) {}

  // The message read from now on begins at offset begin.
  void StartMessage(int64_t begin) { messageBegin_ = begin; }

  // Makes the bytes [offset, offset + count) readable, keeping those from
  // offset - kBackRoom on; false when the data ends before them or stop,
  // asked after a read within a message that began before it, asked to end.
  bool Cover(int64_t offset, size_t count) {
    while (EndOffset() < offset + static_cast<int64_t>(count)) {
      if (mark_ != kNoEnd) return false;
      const bool withinMessage = messageBegin_ < EndOffset();
      const int64_t keep =
          std::clamp(offset - kBackRoom, chunks_.Offset(chunks_.Begin()), EndOffset());
      if (!chunks_.Refill(chunks_.At(keep))) return false;
      FindMark();
      if (withinMessage && stop_()) {
        stopped_ = true;
        return false;
      }
    }
    return true;
  }
  bool Stopped() const { return stopped_; }

  // The end of the readable bytes: the chunk's end, or the 0x1A that ends
  // the data.
  int64_t EndOffset() const { return std::min(chunks_.Offset(chunks_.End()), mark_); }
  const char* At(int64_t offset) const { return chunks_.At(offset); }
  int64_t Offset(const char* p) const { return chunks_.Offset(p); }

  // The first CR or LF in [from, end), read chunk by chunk; -1 when the
  // data or the range ends first.
  int64_t LineEnd(int64_t from, int64_t end) {
    for (int64_t p = from;;) {
      if (!Cover(p, 1)) return -1;
      const int64_t limit = std::min(end, EndOffset());
      const char* stop = At(limit);
      const char* c = std::find_if(At(p), stop, IsLineEnd);
      if (c != stop) return Offset(c);
      if (limit >= end) return -1;
      p = limit;
    }
  }

  // The first CR, LF or 0x1A in [from, end), or -1 when the data or the
  // range ends first. Reads past the chunk without moving it.
  int64_t FindLineEndByte(int64_t from, int64_t end) {
    int64_t p = from;
    if (p >= chunks_.Offset(chunks_.Begin()) && p < EndOffset()) {
      const char* stop = At(std::min(end, EndOffset()));
      for (const char* c = At(p); c < stop; ++c) {
        if (IsLineEnd(*c) || *c == kEndOfFileMark) return Offset(c);
      }
      p = Offset(stop);
    }
    while (p < end) {
      const ReadResult read =
          file_.ReadAt(p, spare_, static_cast<size_t>(std::min<int64_t>(sizeof spare_, end - p)));
      if (read.bytes == 0) return -1;
      for (size_t k = 0; k < read.bytes; ++k) {
        if (IsLineEnd(spare_[k]) || spare_[k] == kEndOfFileMark) return p + static_cast<int64_t>(k);
      }
      p += static_cast<int64_t>(read.bytes);
    }
    return -1;
  }

  // The byte at offset, or -1 past the data.
  int ByteAt(int64_t offset) {
    if (offset >= chunks_.Offset(chunks_.Begin()) && offset < EndOffset()) {
      return static_cast<uint8_t>(*At(offset));
    }
    char byte = 0;
    return file_.ReadAt(offset, &byte, 1).bytes == 1 ? static_cast<uint8_t>(byte) : -1;
  }

  // The start of the line after the one that holds offset, or -1 when no
  // line starts after it before end (nor before the data's end or a 0x1A).
  int64_t NextLineStart(int64_t offset, int64_t end) {
    const int64_t stop = FindLineEndByte(offset, end);
    if (stop < 0 || ByteAt(stop) == kEndOfFileMark) return -1;
    int64_t next = stop + 1;
    if (ByteAt(stop) == '\r' && next < end && ByteAt(next) == '\n') ++next;
    if (next >= end) return -1;
    const int byte = ByteAt(next);
    return byte < 0 || byte == kEndOfFileMark ? -1 : next;
  }

 private:
  // Looks for the 0x1A in the bytes the last refill brought at or after
  // markFrom_ (every such byte passes here once, in order).
  void FindMark() {
    const int64_t from = std::max({markFrom_, markChecked_, chunks_.Offset(chunks_.Begin())});
    const int64_t end = chunks_.Offset(chunks_.End());
    if (from >= end) return;
    const void* mark = std::memchr(At(from), kEndOfFileMark, static_cast<size_t>(end - from));
    if (mark != nullptr) mark_ = Offset(static_cast<const char*>(mark));
    markChecked_ = end;
  }

  MessageFile& file_;
  ChunkReader chunks_;
  int64_t markFrom_;
  int64_t markChecked_ = 0;  // the bytes before it hold no mark, or are before markFrom_
  int64_t mark_ = kNoEnd;
  int64_t messageBegin_;
  const std::function<bool()>& stop_;
  bool stopped_ = false;
  char spare_[4096];
};

// The places the filter keeps, found from a place to the end of the
// readable bytes in one call and remembered, so that the messages in
// between (most of them) cost no call at all.
class BatchSearch::Candidates {
 public:
  Candidates(const CandidateFilter& filter, size_t length, Reader& reader)
      : filter_(filter), length_(static_cast<int64_t>(length)), reader_(reader) {}

  // The first kept place in [from, end), or -1 when there is none (or the
  // data ends, or stop asked to end, first). from never decreases from one
  // call to the next.
  int64_t First(int64_t from, int64_t end) {
    if (from > found_) {
      found_ = from;
      kept_ = false;
    }
    while (!kept_) {  // no place of [from, found_) is kept
      if (found_ >= end || !reader_.Cover(found_, static_cast<size_t>(length_))) return -1;
      const char* last = reader_.At(reader_.EndOffset() - (length_ - 1));  // places past it do not fit
      const char* c = filter_.Next(reader_.At(found_), last);
      found_ = reader_.Offset(c);
      kept_ = c < last;
    }
    return found_ < end ? found_ : -1;
  }

 private:
  const CandidateFilter& filter_;
  int64_t length_;
  Reader& reader_;
  int64_t found_ = -1;  // a kept place when kept_, else the first place not tested
  bool kept_ = false;
};

BatchSearch::BatchSearch(std::string_view pattern, const SkipTable& skipTable,
                         KludgeLines kludges)
    : pattern_(pattern), messageSearch_(pattern, skipTable, kludges), filter_(pattern),
      skipsKludges_(kludges == KludgeLines::Skipped) {}

bool BatchSearch::Suits(std::string_view pattern) {
  for (const uint8_t end : {uint8_t{'\r'}, uint8_t{'\n'}, uint8_t{0x1A}}) {
    if (pattern.find(static_cast<char>(FoldCase(end))) != std::string_view::npos) return false;
  }
  return true;
}

bool BatchSearch::MatchesAt(const char* p) const {
  for (size_t k = 0; k < pattern_.size(); ++k) {
    if (FoldCase(static_cast<uint8_t>(p[k])) != static_cast<uint8_t>(pattern_[k])) return false;
  }
  return true;
}

bool BatchSearch::HiddenLineAt(Reader& reader, int64_t offset) {
  std::string start;
  for (int k = 0; k < kHiddenPrefix; ++k) {
    const int byte = reader.ByteAt(offset + k);
    if (byte < 0 || IsLineEnd(static_cast<char>(byte)) || byte == kEndOfFileMark) break;
    start.push_back(static_cast<char>(byte));
  }
  return HiddenWithKludges(start);
}

bool BatchSearch::Holds(const MessageList& messages, int index, Reader& reader,
                        Candidates& candidates) const {
  const MessageEntry& entry = messages.At(index);
  const bool lastOfFile = index + 1 == messages.Count();
  const int64_t begin = entry.bodyPos;
  const int64_t end = lastOfFile ? kNoEnd : int64_t{messages.At(index + 1).startPos};
  const auto length = static_cast<int64_t>(pattern_.size());
  // Lines not shown at the body's end: the one before the separator, or
  // the file's last two.
  const int hiddenLines = lastOfFile ? 2 : 1;
  const size_t latest = MessageFile::kMaxLine - pattern_.size();
  const int64_t lastPlace = lastOfFile ? kNoEnd : end - length + 1;  // a match ends by end
  for (int64_t from = begin;;) {
    const int64_t at = candidates.First(from, lastPlace);
    if (at < 0) return false;
    const char* c = reader.At(at);
    if (!MatchesAt(c)) {
      from = at + 1;
      continue;
    }
    // Every later match in this line starts later still, or lies in a line
    // not searched too.
    if (!StartsByColumn(c, at - begin, latest) ||
        (skipsKludges_ && HiddenLineAt(reader, LineStartOf(c, at, begin)))) {
      from = reader.LineEnd(at + 1, end);
      if (from < 0) return false;
      continue;
    }
    // A later match lies in the same line or a later one: as hidden.
    int64_t line = at + length;
    for (int k = 0; k < hiddenLines && line >= 0; ++k) line = reader.NextLineStart(line, end);
    return line >= 0;
  }
}

int BatchSearch::Scan(MessageList& messages, int first, int last, MessageFile& file,
                      const std::function<bool()>& stop,
                      const std::function<bool()>& chunkStop) const {
  if (first >= last) return 0;
  const int64_t to = last < messages.Count() ? int64_t{messages.At(last).startPos} : kNoEnd;
  const int64_t markFrom = last == messages.Count() ? int64_t{messages.At(last - 1).bodyPos} : kNoEnd;
  Reader reader(file, messages.At(first).bodyPos, to, markFrom, chunkStop);
  Candidates candidates(filter_, pattern_.size(), reader);
  const bool searchable = !pattern_.empty() && pattern_.size() <= MessageFile::kMaxLine;
  int hits = 0;
  MessageText messageText;
  for (int m = first; m < last; ++m) {
    MessageEntry& entry = messages.At(m);
    bool hit = false;
    if (MessageText* text = messageText.For(messages.Pages(), entry)) {
      hit = messageSearch_.Scan(entry, file, text);  // its lines converted one by one
    } else if (entry.bodyLines == std::numeric_limits<int32_t>::max()) {
      hit = messageSearch_.Scan(entry, file);  // its shown lines end by count alone
    } else if (searchable && entry.bodyLines >= 1) {
      reader.StartMessage(entry.bodyPos);
      hit = Holds(messages, m, reader, candidates);
      if (reader.Stopped()) return hits;
    }
    entry.flags = static_cast<uint16_t>((entry.flags & ~kHitGroup) | (hit ? kHitFlag : 0));
    if (hit) ++hits;
    if (stop()) return hits;
  }
  return hits;
}

}  // namespace tamrix
