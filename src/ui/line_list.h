// A window that shows lines top to bottom of an owned list of LineItems.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "ui/line_item.h"
#include "ui/text_window.h"

namespace tamrix {

class LineList : public TextWindow {
 public:
  // Blanks the window; the list starts empty with room for limit lines.
  LineList(Console& console, int left, int top, int right, int bottom, uint8_t attr, int limit);

  // Corrects top up to 1 and bottom down to the count (both stored), then
  // draws lines top to bottom from startRow (DrawLines).
  virtual void Draw(int startRow);
  // Draws lines first to last (1-based, within the list) on consecutive
  // rows from startRow, none below the window's last row. Other rows are
  // not touched.
  virtual void DrawLines(int32_t first, int32_t last, int startRow);
  // top := 1; bottom := the smaller of height and the count.
  void Reset();
  // Destroys every line; top and bottom stay.
  void Empty();
  // Appends a line (cut to LineItem::kMaxLength characters).
  void AddLine(std::string_view text, uint8_t lineAttr);
  // The number of lines: those added, unless a list makes its own.
  virtual int32_t Count() const { return static_cast<int32_t>(lines.size()); }

  // Line numbers are 1-based and wide enough for lists of any length.
  int32_t top = 1;
  int32_t bottom = 0;
  std::vector<std::unique_ptr<LineItem>> lines;

 protected:
  // The line to draw of a number from 1 to Count(): the one added, unless a
  // list makes its own.
  virtual LineItem& Item(int32_t number) { return *lines[static_cast<size_t>(number - 1)]; }
};

}  // namespace tamrix
