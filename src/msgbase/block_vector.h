// A vector that grows by fixed blocks: appending never moves the elements
// already stored, so a list of a million entries grows without the copy
// (and the doubled peak) of a reallocation.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace tamrix {

template <typename T, size_t kBlockSize = 32768 / sizeof(T)>
class BlockVector {
 public:
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void push_back(const T& value) {
    if (size_ % kBlockSize == 0) AddBlock();
    blocks_.back().push_back(value);
    ++size_;
  }
  // Appends other's elements from first on and empties other. Each block of
  // other is reused as a block of this one once it is copied, so that the
  // move touches no fresh memory and holds at most two blocks more.
  void MoveFrom(BlockVector& other, size_t first) {
    for (size_t block = first / kBlockSize; block < other.blocks_.size(); ++block) {
      std::vector<T>& source = other.blocks_[block];
      const size_t skip = block == first / kBlockSize ? first % kBlockSize : 0;
      for (auto from = source.begin() + static_cast<std::ptrdiff_t>(std::min(skip, source.size()));
           from != source.end();) {
        if (size_ % kBlockSize == 0) AddBlock();
        const size_t count = std::min(static_cast<size_t>(source.end() - from),
                                      kBlockSize - size_ % kBlockSize);
        blocks_.back().insert(blocks_.back().end(), from, from + static_cast<std::ptrdiff_t>(count));
        from += static_cast<std::ptrdiff_t>(count);
        size_ += count;
      }
      source.clear();
      spare_ = std::move(source);
    }
    other.clear();
  }
  // index must lie below size().
  T& operator[](size_t index) { return blocks_[index / kBlockSize][index % kBlockSize]; }
  const T& operator[](size_t index) const {
    return blocks_[index / kBlockSize][index % kBlockSize];
  }
  void clear() {
    blocks_ = {};
    size_ = 0;
  }

 private:
  void AddBlock() {
    blocks_.push_back(std::exchange(spare_, {}));
    blocks_.back().reserve(kBlockSize);
  }

  std::vector<std::vector<T>> blocks_;
  size_t size_ = 0;
  std::vector<T> spare_;  // an emptied block kept for the next one
};

}  // namespace tamrix
