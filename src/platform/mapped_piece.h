// Part of a file mapped read-only, so that its bytes are read where the
// system keeps them, without a copy into the program. A file cut short
// while it is mapped faults (SIGBUS) where its pages are gone; ReadMapped
// turns that into a read that came short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace tamrix {

class MappedPiece {
 public:
  // Maps size bytes of fd from offset; Bytes() is empty when the system
  // maps none (no memory for it, a file that cannot be mapped).
  MappedPiece(int fd, int64_t offset, size_t size);
  ~MappedPiece();
  MappedPiece(const MappedPiece&) = delete;
  MappedPiece& operator=(const MappedPiece&) = delete;

  std::string_view Bytes() const { return bytes_; }

 private:
  void* mapping_ = nullptr;
  size_t length_ = 0;
  std::string_view bytes_;
};

// Runs look, which reads bytes (mapped), on this thread. False when a page
// of bytes was gone (look is left where the fault stopped it, so it must
// hold nothing that needs undoing); true when look returned. Any other
// fault goes to the handler there was before. One thread at a time: the
// handler that stands in for that one is the process's.
bool ReadMapped(std::string_view bytes, const std::function<void()>& look);

}  // namespace tamrix
