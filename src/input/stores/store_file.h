// One file of a message store, read by offset: through a window of its
// bytes from a descriptor (read in pieces of at least kWindow bytes, so
// that a walk through the file reads it once, in order), or from bytes in
// memory (an archive's member, a test's store). A read that runs past the
// end gives what exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace tamrix {

class StoreFile {
 public:
  static constexpr size_t kWindow = 1 << 20;

  // The bytes, which must outlive the object.
  explicit StoreFile(std::string_view bytes) : bytes_(bytes), size_(bytes.size()) {}
  // A descriptor open for reading (kept open by the caller) of size bytes.
  StoreFile(int fd, uint64_t size) : fd_(fd), size_(size) {}
  StoreFile(const StoreFile&) = delete;
  StoreFile& operator=(const StoreFile&) = delete;

  uint64_t Size() const { return size_; }

  // The length bytes from offset on: fewer where the file ends (none from
  // its end on) or where a read failed (error() then tells why). The view
  // holds until the next Read.
  std::string_view Read(uint64_t offset, uint64_t length);

  // The offset of the first byte from offset on that is wanted; the file's
  // size when there is none.
  uint64_t Find(uint64_t offset, char wanted);

  // The first read that failed; none while all succeeded.
  const std::optional<Error>& error() const { return error_; }

 private:
  // Fills the window with the bytes from offset on, at least length of
  // them where the file has them.
  void Fill(uint64_t offset, uint64_t length);

  int fd_ = -1;
  std::string_view bytes_;  // the whole file, in memory; or the window's bytes read
  uint64_t size_ = 0;
  std::string window_;
  uint64_t windowStart_ = 0;
  std::optional<Error> error_;
};

}  // namespace tamrix
