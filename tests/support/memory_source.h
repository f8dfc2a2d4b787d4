// Bytes in memory as a message file's source, for tests: reads that reach
// failFrom fail with failError (a bad block), each read may first wait
// readDelay (a slow disk, so that a pass lasts until a poll stops it), and
// the bytes may change between reads (a file cut short or grown). Or reads
// that find no memory on worker threads.
#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <utility>

#include "msgbase/byte_source.h"

namespace tamrix::testing {

class MemorySource : public ByteSource {
 public:
  static constexpr int64_t kNever = INT64_MAX;

  explicit MemorySource(std::string contents) : bytes(std::move(contents)) {}

  ReadResult ReadAt(int64_t offset, char* buffer, size_t size) override {
    if (readDelay.count() > 0) std::this_thread::sleep_for(readDelay);
    if (offset + static_cast<int64_t>(size) > failFrom) return {0, failError};
    if (offset >= static_cast<int64_t>(bytes.size())) return {};
    const size_t n = std::min(size, bytes.size() - static_cast<size_t>(offset));
    std::memcpy(buffer, bytes.data() + offset, n);
    return {n, 0};
  }
  int64_t Size() const override { return static_cast<int64_t>(bytes.size()); }

  std::string bytes;
  int64_t failFrom = kNever;
  int failError = EIO;
  std::chrono::milliseconds readDelay{0};
};

// Reads on any thread but the one that made it throw std::bad_alloc, as
// a worker's buffer that the system cannot give would.
class NoMemoryOnWorkers : public MemorySource {
 public:
  using MemorySource::MemorySource;
  ReadResult ReadAt(int64_t offset, char* buffer, size_t size) override {
    if (std::this_thread::get_id() != owner_) throw std::bad_alloc();
    return MemorySource::ReadAt(offset, buffer, size);
  }

 private:
  std::thread::id owner_ = std::this_thread::get_id();
};

}  // namespace tamrix::testing
