#include "platform/memory_copy.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace tamrix {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;

size_t RoundUp(size_t bytes, size_t unit) { return (bytes + unit - 1) / unit * unit; }

uint64_t FileSizeLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  return limit.rlim_cur;
}

}  // namespace

Result<MemoryCopy> MemoryCopy::Reserve(size_t capacity) {
  if (capacity == 0) return MemoryCopy();
  // Two huge pages more: the bytes start on a boundary of one, with at
  // least a page of addresses before them and after their capacity, so
  // that a scan that looks a register past either end stays inside.
  const size_t mapped = RoundUp(capacity, kHugePage) + 2 * kHugePage;
  void* mapping = mmap(nullptr, mapped, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapping == MAP_FAILED) return Error{"", errno};
  const auto address = reinterpret_cast<uintptr_t>(mapping);
  char* begin = static_cast<char*>(mapping) + (RoundUp(address + 1, kHugePage) - address);
  // Without huge pages the bytes take small ones; that is only slower.
  madvise(begin, RoundUp(capacity, kHugePage), MADV_HUGEPAGE);
  return MemoryCopy(static_cast<char*>(mapping), mapped, begin, capacity);
}

MemoryCopy::MemoryCopy(char* mapping, size_t mapped, char* begin, size_t capacity)
    : mapping_(mapping), mapped_(mapped), begin_(begin), capacity_(capacity) {}

MemoryCopy::MemoryCopy(MemoryCopy&& other) noexcept { *this = std::move(other); }

MemoryCopy& MemoryCopy::operator=(MemoryCopy&& other) noexcept {
  if (this != &other) {
    if (mapping_ != nullptr) munmap(mapping_, mapped_);
    mapping_ = std::exchange(other.mapping_, nullptr);
    mapped_ = std::exchange(other.mapped_, 0);
    begin_ = std::exchange(other.begin_, nullptr);
    capacity_ = std::exchange(other.capacity_, 0);
    size_ = std::exchange(other.size_, 0);
    ready_ = std::exchange(other.ready_, 0);
  }
  return *this;
}

MemoryCopy::~MemoryCopy() {
  if (mapping_ != nullptr) munmap(mapping_, mapped_);
}

// The pages are made before the bytes are written, a whole huge page at a
// time, rather than on the fault of a read into them: a read from a pipe
// holds the pipe's lock while it copies, and its writer spins on the lock.
Result<void> MemoryCopy::MakeRoom(size_t count) {
  if (count > capacity_ - size_) return Error{"", ENOSPC};
  if (size_ + count > FileSizeLimit()) return Error{"", EFBIG};
  if (size_ + count <= ready_) return {};
  const size_t ready = std::min(RoundUp(size_ + count, kHugePage), RoundUp(capacity_, kHugePage));
  if (madvise(begin_ + ready_, ready - ready_, MADV_POPULATE_WRITE) != 0 && errno != EINVAL) {
    return Error{"", errno == EFAULT || errno == EHWPOISON ? ENOMEM : errno};
  }
  ready_ = ready;
  return {};
}

Result<void> MemoryCopy::Append(std::string_view bytes) {
  if (Result<void> room = MakeRoom(bytes.size()); !room) return room;
  if (!bytes.empty()) std::memcpy(begin_ + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
  return {};
}

Result<size_t> MemoryCopy::AppendRead(int fd, size_t count) {
  if (Result<void> room = MakeRoom(count); !room) return room.error();
  ssize_t n = 0;
  do {
    n = read(fd, begin_ + size_, count);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return Error{"", errno};
  size_ += static_cast<size_t>(n);
  return static_cast<size_t>(n);
}

}  // namespace tamrix
