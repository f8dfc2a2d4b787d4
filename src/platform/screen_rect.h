// A rectangle of screen cells: left column, top row, right column, bottom
// row, 1-based and inclusive, of any size.
#pragma once

namespace tamrix {

struct ScreenRect {
  int left = 1;
  int top = 1;
  int right = 1;
  int bottom = 1;

  bool operator==(const ScreenRect&) const = default;
};

}  // namespace tamrix
