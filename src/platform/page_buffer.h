// A buffer that starts on a page boundary. A file read into it at an
// offset with the same place within a page is copied by the kernel whole
// pages at a time, three times as fast as into a buffer out of step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace tamrix {

inline constexpr size_t kPageBytes = 4096;

class PageBuffer {
 public:
  PageBuffer() = default;
  // size is rounded up to whole pages. The block is a plain allocation a
  // page larger, aligned within: the C library maps an aligned block of
  // this size afresh each time (its pages faulted in and zeroed again),
  // while a plain one freed is kept for the next.
  explicit PageBuffer(size_t size)
      : size_((size + kPageBytes - 1) / kPageBytes * kPageBytes),
        block_(size_ == 0 ? nullptr : static_cast<char*>(std::malloc(size_ + kPageBytes))) {
    if (size_ != 0 && !block_) throw std::bad_alloc();
    if (block_) {
      const auto address = reinterpret_cast<uintptr_t>(block_.get());
      bytes_ = block_.get() + (kPageBytes - address % kPageBytes) % kPageBytes;
    }
  }

  char* data() const { return block_ ? bytes_ : nullptr; }
  size_t size() const { return block_ ? size_ : 0; }
  char& operator[](size_t index) const { return bytes_[index]; }

 private:
  struct Free {
    void operator()(char* p) const { std::free(p); }
  };
  size_t size_ = 0;
  std::unique_ptr<char[], Free> block_;
  char* bytes_ = nullptr;  // the first page boundary in block_ (stale once block_ moved away)
};

}  // namespace tamrix
