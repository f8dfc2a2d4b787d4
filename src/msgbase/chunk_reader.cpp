/*
 * Moves a window over a range of the file, one chunk per Refill, either by reading into the buffer
 * or by sliding along bytes already in memory. The window starts empty, so a scan calls Refill
 * before it looks at any byte. Offsets are reckoned from the chunk's start, and kept bytes before
 * it come out right by a negative distance.
 */
#include "msgbase/chunk_reader.h"

#include <algorithm>
#include <cstring>

namespace tamrix {

ChunkReader::ChunkReader(const MessageFile& file, int64_t from, int64_t to)
    : file_(file),
      held_(file.Held()),
      buffer_(held_.empty() ? kKeep + kChunk : 0),
      chunkStart_(nullptr),
      to_(held_.empty() ? to : std::min(to, static_cast<int64_t>(held_.size()))),
      nextOffset_(from),
      chunkOffset_(from),
      begin_(nullptr),
      end_(nullptr) {
  chunkStart_ = held_.empty() ? chunk() : held_.data() + std::min(from, to_);
  begin_ = end_ = chunkStart_;
}

bool ChunkReader::Advance(const char* keep) {
  const auto got = static_cast<size_t>(std::min<int64_t>(kChunk, to_ - nextOffset_));
  chunkOffset_ = nextOffset_;
  chunkStart_ = held_.data() + chunkOffset_;
  nextOffset_ += static_cast<int64_t>(got);
  begin_ = keep;
  end_ = chunkStart_ + got;
  return got > 0;
}

bool ChunkReader::Refill(const char* keep) {
  if (Exhausted()) return false;
  if (!held_.empty()) return Advance(keep);
  const size_t kept = static_cast<size_t>(end_ - keep);
  // The kept bytes end where the new chunk begins, so an item cut by the boundary becomes one run
  // of memory.
  char* start = chunk() - kept;
  std::memmove(start, keep, kept);
  const size_t want = static_cast<size_t>(std::min<int64_t>(kChunk, to_ - nextOffset_));
  size_t got = 0;
  while (got < want) {
    const ReadResult read =
        file_.ReadAt(nextOffset_ + static_cast<int64_t>(got), chunk() + got, want - got);
    if (read.bytes == 0) {  // the end of the file, or a failed read: the data ends here
      // With to_ pulled back Exhausted turns true, so a failed read is not tried again.
      to_ = nextOffset_ + static_cast<int64_t>(got);
      break;
    }
    got += read.bytes;
  }
  chunkOffset_ = nextOffset_;
  chunkStart_ = chunk();
  nextOffset_ += static_cast<int64_t>(got);
  begin_ = start;
  end_ = chunk() + got;
  return got > 0;
}

}  // namespace tamrix
