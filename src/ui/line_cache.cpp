/*
 * Keeps a sliding run of built lines, so that scrolling by one line builds one new line. Find
 * looks a number up by its distance from first_, which must therefore follow each change at the
 * front.
 */
#include "ui/line_cache.h"

#include <algorithm>
#include <utility>

namespace tamrix {

LineCache::LineCache(size_t limit, Maker make)
    : limit_(std::max<size_t>(limit, 1)), make_(std::move(make)) {}

void LineCache::SetLimit(size_t limit) {
  limit_ = std::max<size_t>(limit, 1);
  Clear();
}

LineItem* LineCache::Find(int32_t number) {
  if (number < first_ || number - first_ >= static_cast<int64_t>(lines_.size())) return nullptr;
  return lines_[static_cast<size_t>(number - first_)].get();
}

LineItem& LineCache::Get(int32_t number) {
  if (LineItem* held = Find(number)) return *held;
  const int64_t end = first_ + static_cast<int64_t>(lines_.size());
  if (!lines_.empty() && number == first_ - 1) {
    lines_.push_front(make_(number));
    first_ = number;
    if (lines_.size() > limit_) lines_.pop_back();
    return *lines_.front();
  }
  if (lines_.empty() || number != end) {
    lines_.clear();
    first_ = number;
  }
  lines_.push_back(make_(number));
  if (lines_.size() > limit_) {
    lines_.pop_front();
    ++first_;
  }
  return *lines_.back();
}

}  // namespace tamrix
