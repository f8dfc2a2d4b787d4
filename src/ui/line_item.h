// One coloured line of a LineList.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen.h"
#include "ui/object.h"

namespace tamrix {

class LineItem : public Object {
 public:
  static constexpr size_t kMaxLength = 255;

  // Keeps at most kMaxLength characters of text.
  LineItem(std::string_view lineText, uint8_t lineAttr)
      : attr(lineAttr), text(lineText.substr(0, kMaxLength)) {}

  // The text padded with blanks to width, cut at width, written with its
  // attribute at (row, 1) of the current output area.
  void Draw(Screen& screen, int row, int width) const;
  // Replaces the character at the 1-based position; a position outside the
  // text changes nothing.
  void SetChar(uint8_t ch, size_t position);

  uint8_t attr;
  std::string text;
};

}  // namespace tamrix
