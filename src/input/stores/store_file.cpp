/*
 * Serves reads from a window that is refilled only when a request falls outside it; Find walks the
 * file through the same window.
 */
#include "input/stores/store_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tamrix {

void StoreFile::Fill(uint64_t offset, uint64_t length) {
  // offset must be below size_, or the difference wraps round; Read sees to that. From 100 bytes
  // before the end, 100 are wanted, not kWindow.
  const uint64_t wanted = std::min(std::max<uint64_t>(length, kWindow), size_ - offset);
  window_.resize(wanted);
  size_t got = 0;
  while (got < wanted) {
    const ssize_t n =
        pread(fd_, window_.data() + got, wanted - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && !error_) error_ = Error{"cannot read the store", errno};
    // A 0 means the file ended before size_; the bytes got so far are kept.
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  window_.resize(got);
  windowStart_ = offset;
  // Set again after the resizes, which can move or shorten what it viewed.
  bytes_ = window_;
}

std::string_view StoreFile::Read(uint64_t offset, uint64_t length) {
  if (offset >= size_) return {};
  length = std::min(length, size_ - offset);
  if (fd_ < 0) return bytes_.substr(offset, length);
  if (offset < windowStart_ || offset + length > windowStart_ + bytes_.size()) Fill(offset, length);
  return bytes_.substr(offset - windowStart_, length);
}

uint64_t StoreFile::Find(uint64_t offset, char wanted) {
  while (offset < size_) {
    const std::string_view piece = Read(offset, kWindow);
    if (piece.empty()) break;
    const void* found = std::memchr(piece.data(), wanted, piece.size());
    if (found != nullptr)
      return offset + static_cast<uint64_t>(static_cast<const char*>(found) - piece.data());
    offset += piece.size();
  }
  return size_;
}

}  // namespace tamrix
