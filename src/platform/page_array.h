// A growing array in pages from the system (AnonymousPages): it doubles
// by moving its pages, not by copying its elements, so growth leaves no
// freed copy behind (in the heap, a thread's freed copies may stay with the
// process) and memory is only what has been written.
#pragma once

#include <algorithm>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/anonymous_pages.h"

namespace tamrix {

template <typename T>
class PageArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "elements move as bytes and are never destroyed");

 public:
  PageArray() = default;
  PageArray(const PageArray& other) { append(other.data(), other.size_); }
  PageArray& operator=(const PageArray& other) {
    if (this != &other) {
      size_ = 0;
      append(other.data(), other.size_);
    }
    return *this;
  }
  PageArray(PageArray&& other) noexcept
      : pages_(std::move(other.pages_)), size_(std::exchange(other.size_, 0)) {}
  PageArray& operator=(PageArray&& other) noexcept {
    pages_ = std::move(other.pages_);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }
  ~PageArray() = default;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void push_back(const T& value) {
    if ((size_ + 1) * sizeof(T) > pages_.size()) pages_.Resize(2 * pages_.size() + sizeof(T));
    new (data() + size_) T(value);
    ++size_;
  }
  // Appends count elements from values.
  void append(const T* values, size_t count) {
    if ((size_ + count) * sizeof(T) > pages_.size()) {
      pages_.Resize(std::max(2 * pages_.size(), (size_ + count) * sizeof(T)));
    }
    for (size_t k = 0; k < count; ++k) new (data() + size_ + k) T(values[k]);
    size_ += count;
  }
  // count elements, each value.
  void assign(size_t count, const T& value) {
    size_ = 0;
    pages_.Resize(count * sizeof(T));
    for (size_t k = 0; k < count; ++k) new (data() + k) T(value);
    size_ = count;
  }
  T* data() const { return static_cast<T*>(pages_.data()); }
  T& operator[](size_t index) { return data()[index]; }
  const T& operator[](size_t index) const { return data()[index]; }

 private:
  AnonymousPages pages_;
  size_t size_ = 0;
};

}  // namespace tamrix
