/*
 * Keeps a rectangle of the screen and writes blanks and text into it, clipped to its edges. Width
 * and height are derived from the rectangle and must change with it, as Place does.
 * WriteCharsInside sets no output area itself, so its callers hold an ActiveWindow while they use
 * it.
 */
#include "ui/text_window.h"

#include <algorithm>

namespace tamrix {
namespace {

// right - left + 1, or 0 for an inverted rectangle.
int Extent(int first, int last) { return last < first ? 0 : last - first + 1; }

}  // namespace

TextWindow::TextWindow(Console& host, int left, int top, int right, int bottom, uint8_t fillAttr)
    : console(host),
      rect{left, top, right, bottom},
      width(Extent(left, right)),
      height(Extent(top, bottom)),
      attr(fillAttr) {
  Screen& s = host.screen;
  // Set without a guard, since the new window is to stay current; going through Clear would put
  // the earlier area back.
  s.SetWindow(rect);
  for (int row = 1; row <= height; ++row) s.FillCells(width, ' ', row, 1, attr);
}

void TextWindow::Place(const ScreenRect& where) {
  rect = where;
  width = Extent(where.left, where.right);
  height = Extent(where.top, where.bottom);
  Clear();
}

void TextWindow::Clear() {
  const ActiveWindow active(*this);
  for (int row = 1; row <= height; ++row) screen().FillCells(width, ' ', row, 1, attr);
}

void TextWindow::WriteText(std::string_view text, int column, int fieldWidth) {
  const ActiveWindow active(*this);
  // Blanks go first so that a shorter text leaves nothing of the old one. A negative fieldWidth
  // counts as 0, as the cast would otherwise make it huge.
  if (text.size() < static_cast<size_t>(std::max(fieldWidth, 0)) && height >= 1) {
    const int first = std::max(column, 1);
    const int last = std::min(column + fieldWidth - 1, width);
    screen().FillCells(last - first + 1, ' ', 1, first, attr);
  }
  if (!text.empty()) WriteCharsInside(text, 1, column);
}

void TextWindow::WriteCharsInside(std::string_view text, int row, int column) {
  if (row < 1 || row > height) return;
  if (column < 1) {
    // Column -1 drops two characters, those for columns -1 and 0, and the rest starts at column 1.
    const size_t skip = static_cast<size_t>(1 - column);
    if (skip >= text.size()) return;
    text.remove_prefix(skip);
    column = 1;
  }
  if (column > width) return;
  screen().WriteChars(text.substr(0, static_cast<size_t>(width - column + 1)), row, column);
}

}  // namespace tamrix
