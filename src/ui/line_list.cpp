/*
 * Stores coloured lines and paints a range of them into a window. AddLine leaves top and bottom
 * alone, so Reset or the caller must set the range before Draw shows new lines.
 */
#include "ui/line_list.h"

#include <algorithm>

namespace tamrix {

LineList::LineList(Console& host, int left, int topRow, int right, int bottomRow, uint8_t listAttr,
                   int limit)
    : TextWindow(host, left, topRow, right, bottomRow, listAttr) {
  // A negative limit would turn into a huge size_t, hence the floor of 0.
  lines.reserve(static_cast<size_t>(std::max(limit, 0)));
}

void LineList::Draw(int startRow) {
  top = std::max(top, 1);
  bottom = std::min(bottom, Count());
  DrawLines(top, bottom, startRow);
}

void LineList::DrawLines(int32_t first, int32_t last, int startRow) {
  const ActiveWindow active(*this);
  int row = startRow;
  for (int32_t line = first; line <= last && row <= height; ++line, ++row) {
    // Rows above the window still use up lines: from startRow -1, the first two are skipped.
    if (row >= 1) Item(line).Draw(screen(), row, width);
  }
}

void LineList::Reset() {
  top = 1;
  bottom = std::min<int32_t>(height, Count());
}

void LineList::Empty() { lines.clear(); }

void LineList::AddLine(std::string_view text, uint8_t lineAttr) {
  lines.push_back(std::make_unique<LineItem>(text, lineAttr));
}

}  // namespace tamrix
