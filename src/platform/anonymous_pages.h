// Memory taken from the system in whole pages, outside the heap: a page
// costs memory only once it is written, and it goes back to the system as
// soon as the owner goes, whichever thread frees it (freed heap memory of
// a thread that has ended may stay with the process).
#pragma once

#include <cstddef>

namespace tamrix {

class AnonymousPages {
 public:
  AnonymousPages() = default;
  // bytes is rounded up to whole pages; throws std::bad_alloc when the
  // system has none to give.
  explicit AnonymousPages(size_t bytes);
  AnonymousPages(AnonymousPages&& other) noexcept;
  AnonymousPages& operator=(AnonymousPages&& other) noexcept;
  AnonymousPages(const AnonymousPages&) = delete;
  AnonymousPages& operator=(const AnonymousPages&) = delete;
  ~AnonymousPages();

  // Grows or shrinks to bytes (rounded up to whole pages), keeping the
  // bytes that both sizes hold; the pages move rather than being copied,
  // so data() may change. Throws std::bad_alloc when the system has none.
  void Resize(size_t bytes);

  // Gives the system back the pages wholly beyond offset, keeping the
  // mapping: they cost nothing until written again, and read as zeros.
  void DiscardFrom(size_t offset);

  // Zero-filled; nullptr when empty.
  void* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  void* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace tamrix
