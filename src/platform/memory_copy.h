// Bytes held in anonymous memory, appended at the end: one address range
// reserved up front for all of them (so they never move), taken in 2 MiB
// pages where the system gives them and made ready before bytes are
// written there, so that a copy of a stream costs one page fault per
// 2 MiB and no file's page cache. The copy keeps to the file-size limit
// (ulimit -f) as a file would: it stands for one.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/result.h"

namespace tamrix {

class MemoryCopy {
 public:
  MemoryCopy() = default;
  // Room for at most capacity bytes; an error when the system gives no
  // such range of addresses.
  static Result<MemoryCopy> Reserve(size_t capacity);
  MemoryCopy(MemoryCopy&& other) noexcept;
  MemoryCopy& operator=(MemoryCopy&& other) noexcept;
  MemoryCopy(const MemoryCopy&) = delete;
  MemoryCopy& operator=(const MemoryCopy&) = delete;
  ~MemoryCopy();

  // Adds bytes at the end. An error, and nothing added, when they do not
  // fit in the capacity (ENOSPC), would pass the file-size limit (EFBIG)
  // or the system has no memory for them (ENOMEM).
  Result<void> Append(std::string_view bytes);
  // Reads at most count bytes from fd straight to the end: the bytes read,
  // 0 at the end of the data, or an error as for Append or of the read.
  Result<size_t> AppendRead(int fd, size_t count);

  std::string_view Bytes() const { return {begin_, size_}; }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }

 private:
  MemoryCopy(char* mapping, size_t mapped, char* begin, size_t capacity);
  // Makes the pages for count more bytes ready; an error as for Append.
  Result<void> MakeRoom(size_t count);

  char* mapping_ = nullptr;  // what munmap gives back
  size_t mapped_ = 0;
  char* begin_ = nullptr;    // the first byte, on a 2 MiB boundary
  size_t capacity_ = 0;
  size_t size_ = 0;
  size_t ready_ = 0;         // the bytes from begin_ whose pages are made
};

}  // namespace tamrix
