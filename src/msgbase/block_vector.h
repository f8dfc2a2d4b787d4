// A vector that grows by fixed blocks: appending never moves the elements
// already stored, so a list of a million entries grows without the copy
// (and the doubled peak) of a reallocation. The blocks are whole pages
// from the system (AnonymousPages): a block's pages cost memory only once
// written, so a part-filled last block costs what it holds, and a freed
// block's memory goes back at once, whichever thread filled it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/anonymous_pages.h"

namespace tamrix {

template <typename T, size_t kBlockSize = (size_t{256} << 10) / sizeof(T)>
class BlockVector {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "elements are copied as bytes and never destroyed");

 public:
  BlockVector() = default;
  BlockVector(const BlockVector& other) {
    for (size_t i = 0; i < other.size_; ++i) push_back(other[i]);
  }
  BlockVector& operator=(const BlockVector& other) {
    if (this != &other) *this = BlockVector(other);
    return *this;
  }
  BlockVector(BlockVector&& other) noexcept
      : blocks_(std::move(other.blocks_)), size_(std::exchange(other.size_, 0)) {
    other.blocks_.clear();
  }
  BlockVector& operator=(BlockVector&& other) noexcept {
    blocks_ = std::move(other.blocks_);
    other.blocks_.clear();
    size_ = std::exchange(other.size_, 0);
    return *this;
  }
  ~BlockVector() = default;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void push_back(const T& value) {
    if (size_ % kBlockSize == 0) AddBlock();
    new (Slot(size_)) T(value);
    ++size_;
  }
  // Appends other's elements from first on and empties other. Each block of
  // other either fills this one's last block or, its rest moved to its
  // start, becomes this one's next block: the move takes no fresh memory,
  // and the pages past the end are given back.
  void MoveFrom(BlockVector& other, size_t first) {
    for (size_t block = first / kBlockSize; block < other.blocks_.size(); ++block) {
      T* source = other.BlockAt(block);
      const size_t held = std::min(kBlockSize, other.size_ - block * kBlockSize);
      size_t from = block == first / kBlockSize ? first % kBlockSize : 0;
      if (size_ % kBlockSize != 0) {
        const size_t count = std::min(held - from, kBlockSize - size_ % kBlockSize);
        std::memcpy(static_cast<void*>(Slot(size_)), source + from, count * sizeof(T));
        from += count;
        size_ += count;
      }
      if (from < held) {  // this one's last block is full
        std::memmove(static_cast<void*>(source), source + from, (held - from) * sizeof(T));
        blocks_.push_back(std::move(other.blocks_[block]));
        size_ += held - from;
      }
    }
    other.clear();
    // The last block taken over may hold copied elements beyond the end.
    if (size_ % kBlockSize != 0) blocks_.back().DiscardFrom(size_ % kBlockSize * sizeof(T));
  }
  // index must lie below size().
  T& operator[](size_t index) { return BlockAt(index / kBlockSize)[index % kBlockSize]; }
  const T& operator[](size_t index) const {
    return BlockAt(index / kBlockSize)[index % kBlockSize];
  }
  void clear() {
    blocks_.clear();
    size_ = 0;
  }

 private:
  static constexpr size_t kBlockBytes = kBlockSize * sizeof(T);

  T* BlockAt(size_t block) const { return static_cast<T*>(blocks_[block].data()); }
  T* Slot(size_t index) { return BlockAt(index / kBlockSize) + index % kBlockSize; }
  void AddBlock() { blocks_.emplace_back(kBlockBytes); }

  std::vector<AnonymousPages> blocks_;
  size_t size_ = 0;
};

}  // namespace tamrix
