// Bytes in memory as a message file's source, for tests: reads that reach
// failFrom fail with failError (a bad block), and the bytes may change
// between reads (a file cut short or grown).
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "msgbase/byte_source.h"

namespace tamrix::testing {

class MemorySource : public ByteSource {
 public:
  static constexpr int64_t kNever = INT64_MAX;

  explicit MemorySource(std::string contents) : bytes(std::move(contents)) {}

  ReadResult ReadAt(int64_t offset, char* buffer, size_t size) override {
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
};

}  // namespace tamrix::testing
