/*
 * Fits a line's text to a row and overwrites single characters.
 */
#include "ui/line_item.h"

namespace tamrix {

void LineItem::Draw(Screen& screen, int row, int width) const {
  // A negative width would turn into a huge size_t in resize.
  if (width <= 0) return;
  std::string cell(text.substr(0, static_cast<size_t>(width)));
  cell.resize(static_cast<size_t>(width), ' ');
  screen.WriteCells(cell, row, 1, attr);
}

void LineItem::SetChar(uint8_t ch, size_t position) {
  if (position >= 1 && position <= text.size()) text[position - 1] = static_cast<char>(ch);
}

}  // namespace tamrix
