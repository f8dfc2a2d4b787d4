// A vector that grows by fixed blocks: appending never moves the elements
// already stored, so a list of a million entries grows without the copy
// (and the doubled peak) of a reallocation.
#pragma once

#include <cstddef>
#include <vector>

namespace tamrix {

template <typename T, size_t kBlockSize = 8192>
class BlockVector {
 public:
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void push_back(const T& value) {
    if (size_ % kBlockSize == 0) {
      blocks_.emplace_back();
      blocks_.back().reserve(kBlockSize);
    }
    blocks_.back().push_back(value);
    ++size_;
  }
  // index must lie below size().
  T& operator[](size_t index) { return blocks_[index / kBlockSize][index % kBlockSize]; }
  const T& operator[](size_t index) const {
    return blocks_[index / kBlockSize][index % kBlockSize];
  }
  // Frees the blocks that hold only elements before index; those elements
  // must not be used again (size() stays).
  void ReleaseBefore(size_t index) {
    for (size_t block = 0; block < index / kBlockSize && block < blocks_.size(); ++block) {
      std::vector<T>().swap(blocks_[block]);
    }
  }
  void clear() {
    blocks_ = {};
    size_ = 0;
  }

 private:
  std::vector<std::vector<T>> blocks_;
  size_t size_ = 0;
};

}  // namespace tamrix
