// A private temporary file that no other process can reach by a name: a
// memory file (memfd) while it is small, moved into an unlinked file
// (O_TMPFILE) under $TMPDIR, or /tmp, once it grows large, so that a huge
// input takes disk space rather than memory.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace tamrix {

class ScratchFile {
 public:
  // Bytes held in memory before the file moves to disk.
  static constexpr uint64_t kMemoryLimit = 256ull * 1024 * 1024;

  ScratchFile() = default;
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Makes the empty file; false (with error() set) when the system gives
  // neither kind. memoryLimit: bytes kept in memory before the move.
  bool Create(uint64_t memoryLimit = kMemoryLimit);

  // Adds bytes at the end. False once a write has failed (a full disk);
  // error() then tells why, and nothing more is taken.
  bool Append(std::string_view bytes);

  // The descriptor, open for reading and writing; -1 before Create.
  int Descriptor() const { return fd_; }
  uint64_t Size() const { return size_; }
  bool OnDisk() const { return onDisk_; }
  const std::string& error() const { return error_; }

  // Hands the descriptor over to the caller, who closes it; the object is
  // then empty.
  int Release();

 private:
  bool Fail(const char* what);
  // Copies the memory file into a disk file and continues there.
  bool MoveToDisk();

  int fd_ = -1;
  uint64_t size_ = 0;
  uint64_t memoryLimit_ = kMemoryLimit;
  bool onDisk_ = false;
  std::string error_;
};

}  // namespace tamrix
