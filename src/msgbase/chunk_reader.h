// A sequential read of the message file in chunks: a page-aligned buffer
// filled from page-aligned file offsets (the kernel copies such reads
// fastest), with room before each chunk for the unfinished tail of the
// previous one, so that a scan can stop anywhere and go on after a refill.
// Bytes the file holds in memory are read in place, a chunk at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "msgbase/message_file.h"
#include "platform/page_buffer.h"

namespace tamrix {

class ChunkReader {
 public:
  static constexpr size_t kChunk = 128 * 1024;
  // At most this many bytes of a chunk's tail are kept before the next one.
  static constexpr size_t kKeep = kPageBytes;

  // Reads from offset from (a multiple of kKeep) up to offset to, or to
  // the end of the file or a read that fails; nothing is read yet.
  ChunkReader(const MessageFile& file, int64_t from, int64_t to);

  // The buffered bytes: [Begin(), End()), Begin() at file offset Offset(Begin()).
  const char* Begin() const { return begin_; }
  const char* End() const { return end_; }
  int64_t Offset(const char* p) const { return chunkOffset_ + (p - chunkStart_); }
  // The byte at a file offset of [Offset(Begin()), Offset(End())].
  const char* At(int64_t offset) const { return chunkStart_ + (offset - chunkOffset_); }
  // True when no more bytes follow End() in the range.
  bool Exhausted() const { return nextOffset_ >= to_; }
  // Reads the next chunk, keeping the bytes from keep (which must lie in
  // [Begin(), End()] and leave at most kKeep bytes) right before it: they
  // start at Begin() afterwards, and every older pointer is invalid. False
  // when no byte was added (the range is exhausted or a read failed);
  // nothing moves when the range was exhausted already.
  bool Refill(const char* keep);
  // Frees the buffer once the scan is over: nothing more is read, and the
  // buffered bytes are gone.
  void Release() {
    buffer_ = PageBuffer();
    begin_ = end_ = nullptr;
    to_ = nextOffset_;
  }

 private:
  char* chunk() const { return buffer_.data() + kKeep; }
  // Refill for bytes held in memory: the next chunk follows keep there.
  bool Advance(const char* keep);

  const MessageFile& file_;
  std::string_view held_;  // the file's bytes in memory, or empty
  PageBuffer buffer_;      // kKeep bytes, then the chunk (unused for held bytes)
  const char* chunkStart_; // where the byte at chunkOffset_ is
  int64_t to_;
  int64_t nextOffset_;   // file offset of the next chunk
  int64_t chunkOffset_;  // file offset of chunk()
  const char* begin_;
  const char* end_;
};

}  // namespace tamrix
