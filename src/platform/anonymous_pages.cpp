#include "platform/anonymous_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace tamrix {

namespace {

size_t WholePages(size_t bytes) {
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return (bytes + page - 1) / page * page;
}

void* MapPages(size_t size) {
  return mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
}

// The pages at data, of size bytes, as a mapping of size bytes, moved
// where they need more room. ThreadSanitizer does not follow pages that
// mremap moves: what it recorded at the old addresses stays there, and
// the new ones keep what it recorded of an earlier mapping, which it then
// reports as races between threads that never shared the memory. A build
// with it maps afresh and copies.
void* Remap(void* data, size_t oldSize, size_t size) {
#if defined(__SANITIZE_THREAD__)
  void* fresh = MapPages(size);
  if (fresh == MAP_FAILED) return fresh;
  std::memcpy(fresh, data, std::min(oldSize, size));
  munmap(data, oldSize);
  return fresh;
#else
  return mremap(data, oldSize, size, MREMAP_MAYMOVE);
#endif
}

}  // namespace

AnonymousPages::AnonymousPages(size_t bytes) { Resize(bytes); }

void AnonymousPages::Resize(size_t bytes) {
  const size_t size = WholePages(bytes);
  if (size == size_) return;
  if (size == 0) {
    *this = AnonymousPages();
    return;
  }
  void* data = data_ == nullptr ? MapPages(size) : Remap(data_, size_, size);
  if (data == MAP_FAILED) throw std::bad_alloc();
  data_ = data;
  size_ = size;
}

AnonymousPages::AnonymousPages(AnonymousPages&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

AnonymousPages& AnonymousPages::operator=(AnonymousPages&& other) noexcept {
  if (this != &other) {
    // old takes over the present mapping and unmaps it when this block ends.
    AnonymousPages old(std::move(*this));
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

void AnonymousPages::DiscardFrom(size_t offset) {
  // Rounding up spares the page that offset falls in: with 4096-byte pages, offset 5000 discards
  // from 8192 on.
  const size_t from = WholePages(offset);
  if (from < size_) madvise(static_cast<char*>(data_) + from, size_ - from, MADV_DONTNEED);
}

AnonymousPages::~AnonymousPages() {
  if (data_ != nullptr) munmap(data_, size_);
}

}  // namespace tamrix
