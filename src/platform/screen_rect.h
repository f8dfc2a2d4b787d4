// A rectangle of screen cells: left column, top row, right column, bottom
// row, 1-based and inclusive.
#pragma once

#include <cstdint>

namespace tamrix {

struct ScreenRect {
  uint8_t left = 1;
  uint8_t top = 1;
  uint8_t right = 1;
  uint8_t bottom = 1;

  bool operator==(const ScreenRect&) const = default;
};

}  // namespace tamrix
