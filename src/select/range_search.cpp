#include "select/range_search.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "msgbase/chunk_reader.h"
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

}  // namespace

// The file in chunks from the first body of the run to the end of its last
// message, and single bytes past the chunk for the rare place that needs
// them (a match near the end of a very long line).
class RangeSearch::Reader {
 public:
  Reader(MessageFile& file, int64_t from, int64_t to, const std::function<bool()>& stop)
      : file_(file), chunks_(file, from - from % static_cast<int64_t>(ChunkReader::kKeep), to),
        stop_(stop) {}

  // Makes the bytes [offset, offset + count) readable, keeping those from
  // max(keepFrom, offset - kBackRoom) on; false when the data ends before
  // them or stop asked to end.
  bool Cover(int64_t offset, size_t count, int64_t keepFrom) {
    while (EndOffset() < offset + static_cast<int64_t>(count)) {
      const int64_t keep = std::clamp(std::max(keepFrom, offset - kBackRoom),
                                      chunks_.Offset(chunks_.Begin()), EndOffset());
      if (!chunks_.Refill(chunks_.At(keep))) return false;
      if (stop_()) {
        stopped_ = true;
        return false;
      }
    }
    return true;
  }
  bool Stopped() const { return stopped_; }

  int64_t EndOffset() const { return chunks_.Offset(chunks_.End()); }
  const char* At(int64_t offset) const { return chunks_.At(offset); }
  int64_t Offset(const char* p) const { return chunks_.Offset(p); }

  // The first CR, LF or 0x1A in [from, end), or -1 when the data or the
  // range ends first.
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
  MessageFile& file_;
  ChunkReader chunks_;
  const std::function<bool()>& stop_;
  bool stopped_ = false;
  char spare_[4096];
};

RangeSearch::RangeSearch(std::string_view pattern, const SkipTable& skipTable)
    : pattern_(pattern), lineSearch_(pattern, skipTable), filter_(pattern) {}

bool RangeSearch::Suits(std::string_view pattern) {
  for (const uint8_t end : {uint8_t{'\r'}, uint8_t{'\n'}, uint8_t{0x1A}}) {
    if (pattern.find(static_cast<char>(FoldCase(end))) != std::string_view::npos) return false;
  }
  return true;
}

bool RangeSearch::MatchesAt(const char* p) const {
  for (size_t k = 0; k < pattern_.size(); ++k) {
    if (FoldCase(static_cast<uint8_t>(p[k])) != static_cast<uint8_t>(pattern_[k])) return false;
  }
  return true;
}

bool RangeSearch::Holds(const MessageList& messages, int index, Reader& reader) const {
  const MessageEntry& entry = messages.At(index);
  const bool lastOfFile = index + 1 == messages.Count();
  const int64_t begin = entry.bodyPos;
  int64_t end = lastOfFile ? kNoEnd : int64_t{messages.At(index + 1).startPos};
  // Lines not shown at the body's end: the one before the separator, or
  // the file's last two.
  const int hiddenLines = lastOfFile ? 2 : 1;
  const size_t length = pattern_.size();
  const size_t latest = MessageFile::kMaxLine - length;
  int64_t next = begin;     // the next place to test
  bool inRuledOut = false;  // next lies in a line whose later matches start too late
  for (;;) {
    if (!reader.Cover(next, inRuledOut ? 1 : length, begin)) return false;
    int64_t limit = std::min(end, reader.EndOffset());
    if (lastOfFile) {
      const void* mark = std::memchr(reader.At(next), kEndOfFileMark,
                                     static_cast<size_t>(limit - next));
      if (mark != nullptr) end = limit = reader.Offset(static_cast<const char*>(mark));
    }
    if (inRuledOut) {
      const char* stop = reader.At(limit);
      const char* c = std::find_if(reader.At(next), stop, IsLineEnd);
      if (c == stop && limit >= end) return false;
      next = reader.Offset(c);
      inRuledOut = c == stop;
      continue;
    }
    const char* last = reader.At(limit) - (length - 1);  // places past it do not fit
    for (const char* c = filter_.Next(reader.At(next), last); c < last;
         c = filter_.Next(c + 1, last)) {
      if (!MatchesAt(c)) continue;
      const int64_t at = reader.Offset(c);
      if (!StartsByColumn(c, at - begin, latest)) {
        next = at + 1;
        inRuledOut = true;
        break;
      }
      // A later match lies in the same line or a later one: as hidden.
      int64_t line = at + static_cast<int64_t>(length);
      for (int k = 0; k < hiddenLines && line >= 0; ++k) line = reader.NextLineStart(line, end);
      return line >= 0;
    }
    if (inRuledOut) continue;
    if (limit >= end) return false;
    next = std::max(next, limit - static_cast<int64_t>(length - 1));
  }
}

int RangeSearch::Scan(MessageList& messages, int first, int last, MessageFile& file,
                      const std::function<bool()>& stop) const {
  if (first >= last) return 0;
  const int64_t to = last < messages.Count() ? int64_t{messages.At(last).startPos} : kNoEnd;
  Reader reader(file, messages.At(first).bodyPos, to, stop);
  const bool searchable = !pattern_.empty() && pattern_.size() <= MessageFile::kMaxLine;
  int hits = 0;
  for (int m = first; m < last; ++m) {
    MessageEntry& entry = messages.At(m);
    bool hit = false;
    if (entry.bodyLines == std::numeric_limits<int32_t>::max()) {
      hit = lineSearch_.Scan(entry, file);  // its shown lines end by count alone
    } else if (searchable && entry.bodyLines >= 1) {
      hit = Holds(messages, m, reader);
      if (reader.Stopped()) return hits;
    }
    entry.flags = static_cast<uint16_t>((entry.flags & ~kHitGroup) | (hit ? kHitFlag : 0));
    if (hit) ++hits;
    if (stop()) return hits;
  }
  return hits;
}

}  // namespace tamrix
