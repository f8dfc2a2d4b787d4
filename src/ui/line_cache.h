// The lines of a long list that lie near its window, made when they are
// first drawn: a run of consecutive lines, never more than a set number, so
// that a list of any length costs what it shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "ui/line_item.h"

namespace tamrix {

class LineCache {
 public:
  using Maker = std::function<std::unique_ptr<LineItem>(int32_t number)>;

  // Holds at most limit lines (at least one); make builds line number
  // (1-based) when it is not held.
  LineCache(size_t limit, Maker make);

  // The line of that number. A line next to the held run extends it, and
  // the lines at its other end are dropped beyond the limit; any other
  // line starts the run afresh.
  LineItem& Get(int32_t number);
  // The held line of that number, or nullptr.
  LineItem* Find(int32_t number);
  size_t Held() const { return lines_.size(); }
  // Drops every held line.
  void Clear() { lines_.clear(); }
  // Holds at most limit lines (at least one) from now on; drops every
  // held line.
  void SetLimit(size_t limit);

 private:
  std::deque<std::unique_ptr<LineItem>> lines_;
  int32_t first_ = 1;  // number of lines_.front()
  size_t limit_;
  Maker make_;
};

}  // namespace tamrix
