// A private temporary copy that no other process can reach by a name: held
// in the program's own memory (MemoryCopy) while it is small, moved into an
// unlinked file (O_TMPFILE) under $TMPDIR, or /tmp, once it grows large or
// the memory runs out, so that a huge input takes disk space rather than
// memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/memory_copy.h"
#include "platform/result.h"
#include "platform/unique_fd.h"

namespace tamrix {

class ScratchFile {
 public:
  // Bytes held in memory before the file moves to disk.
  static constexpr uint64_t kMemoryLimit = 256ull * 1024 * 1024;

  // What the copy holds when it is handed over: its bytes in memory, or
  // its file on disk.
  struct Contents {
    UniqueFd descriptor;
    std::optional<MemoryCopy> memory;
  };

  // Makes the empty copy; an error when the system gives neither kind.
  // memoryLimit: bytes kept in memory before the move.
  Result<void> Create(uint64_t memoryLimit = kMemoryLimit);

  // Adds bytes at the end. Once a write has failed (a full disk, the
  // file-size limit: SIGXFSZ is ignored while it writes), this and every
  // later call give that error, and nothing more is taken.
  Result<void> Append(std::string_view bytes);
  // The same for the next bytes waiting in pipe (they must be there): read
  // straight into the memory, or moved by the kernel into the file on disk
  // where it can, else read and written.
  Result<void> AppendFromPipe(int pipe, size_t bytes);

  // The file's descriptor once it is on disk, open for reading and
  // writing; -1 before that.
  int Descriptor() const { return fd_.get(); }
  uint64_t Size() const { return size_; }
  bool OnDisk() const { return onDisk_; }
  // True when the file is on disk once bytes more are added.
  bool OnDiskAfter(uint64_t bytes) const { return onDisk_ || size_ + bytes > memoryLimit_; }
  // Where the file goes on disk: $TMPDIR, else /tmp.
  static std::string Directory();

  // Hands the bytes over to the caller; the object is then empty.
  Contents Release();

 private:
  // Copies the bytes in memory into a disk file and continues there.
  Result<void> MoveToDisk();
  // Moves to disk when bytes more would pass the memory limit.
  Result<void> MakeRoomFor(uint64_t bytes);
  // Splices bytes from pipe to the end; false when the kernel cannot
  // (nothing moved), an error when a write failed.
  Result<bool> Splice(int pipe, size_t bytes);
  Result<void> Fail(Error error);

  // Append and AppendFromPipe while the bytes are in memory; both go on on
  // disk when the system has no more memory to give.
  Result<void> AppendToMemory(std::string_view bytes);
  Result<void> ReadIntoMemory(int pipe, size_t& bytes);

  std::optional<MemoryCopy> memory_;  // until the move to disk
  UniqueFd fd_;                       // after it
  uint64_t size_ = 0;
  uint64_t memoryLimit_ = kMemoryLimit;
  bool onDisk_ = false;
  std::optional<Error> failure_;
};

}  // namespace tamrix
