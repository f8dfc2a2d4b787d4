// Where the message file's bytes come from: a file on disk, read by offset,
// or a copy held in memory.
// MessageFile reads through this, so that a test can give it bytes whose
// reads fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_identity.h"
#include "platform/memory_copy.h"
#include "platform/result.h"
#include "platform/unique_fd.h"

namespace tamrix {

// The outcome of one read: bytes read, the end of the data (no bytes, no
// error), or a failure (its errno).
struct ReadResult {
  size_t bytes = 0;
  int error = 0;
};

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads at most size bytes from offset into buffer; fewer than size does
  // not mean the end, only a result of no bytes does.
  virtual ReadResult ReadAt(int64_t offset, char* buffer, size_t size) = 0;
  // The number of bytes there are now, or -1 when the source cannot tell.
  virtual int64_t Size() const { return -1; }
  // The open file the bytes are read from, for a copy the kernel makes;
  // -1 when they come from no such file.
  virtual int Descriptor() const { return -1; }
  // All the bytes, when the source holds them in memory and they never
  // change, to be read in place; empty otherwise.
  virtual std::string_view Held() const { return {}; }
};

// A regular file, open read-only.
class FileSource : public ByteSource {
 public:
  // An error for anything but a regular file that can be opened for
  // reading: "cannot be opened" or "cannot be read", with the errno.
  static Result<std::unique_ptr<FileSource>> Open(const std::string& path);
  // Reads from an open descriptor (closed with it also when it is refused).
  static Result<std::unique_ptr<FileSource>> Adopt(UniqueFd fd);

  ReadResult ReadAt(int64_t offset, char* buffer, size_t size) override;
  int64_t Size() const override;
  int Descriptor() const override { return fd_.get(); }

  FileIdentity Identity() const { return identity_; }

 private:
  FileSource(UniqueFd fd, FileIdentity identity) : fd_(std::move(fd)), identity_(identity) {}

  UniqueFd fd_;
  FileIdentity identity_;
};

// A copy of the dump in the program's memory, read by offset.
class MemoryCopySource : public ByteSource {
 public:
  explicit MemoryCopySource(MemoryCopy copy) : copy_(std::move(copy)) {}

  ReadResult ReadAt(int64_t offset, char* buffer, size_t size) override;
  int64_t Size() const override { return static_cast<int64_t>(copy_.size()); }
  std::string_view Held() const override { return copy_.Bytes(); }

 private:
  MemoryCopy copy_;
};

}  // namespace tamrix
