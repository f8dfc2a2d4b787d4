/*
 * Keeps the grid in one vector, row after row, and after Resize changes cells only through ForRun,
 * which clips a run to the grid, marks its row dirty and counts the cells written. The methods
 * that work in the output area turn their row and column into absolute ones first; those that take
 * a rectangle pass absolute ones straight on. Rectangles are read through At, which gives a blank
 * outside the grid, so they may stick out on any side. Resize blanks all cells, marks all rows
 * dirty and makes the whole grid the output area.
 */
#include "platform/screen.h"

#include <algorithm>

#include "platform/cp866.h"

namespace tamrix {
namespace {

// At least 1, since SetCursor clamps to 1..rows_ and 1..columns_, and std::clamp needs an upper
// bound no less than the lower one.
int ClampSize(int n) { return std::max(n, 1); }

}  // namespace

Screen::Screen(int columns, int rows) { Resize(columns, rows); }

void Screen::Resize(int columns, int rows) {
  columns_ = ClampSize(columns);
  rows_ = ClampSize(rows);
  cells_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), Cell{});
  dirty_.assign(static_cast<size_t>(rows_), true);
  window_ = {1, 1, columns_, rows_};
  cursorRow_ = std::min(cursorRow_, rows_);
  cursorCol_ = std::min(cursorCol_, columns_);
}

const Cell& Screen::At(int row, int col) const {
  static const Cell kOutside{};
  if (row < 1 || row > rows_ || col < 1 || col > columns_) return kOutside;
  return cells_[static_cast<size_t>((row - 1) * columns_ + (col - 1))];
}

// f also gets the cell's place in the unclipped run, so that a text cut at the left edge stays
// aligned. With absCol -1 and count 5 on 80 columns, columns 1 to 3 are visited and f gets 2, 3
// and 4. A run wholly outside the grid leaves the dirty marks and the write count alone.
template <typename F>
void Screen::ForRun(int absRow, int absCol, int count, F f) {
  if (absRow < 1 || absRow > rows_ || count <= 0) return;
  int first = std::max(absCol, 1);
  int last = std::min(absCol + count - 1, columns_);
  if (first > last) return;
  dirty_[static_cast<size_t>(absRow - 1)] = true;
  Cell* row = &cells_[static_cast<size_t>((absRow - 1) * columns_)];
  for (int col = first; col <= last; ++col) f(row[col - 1], col - absCol);
  cellWrites_ += static_cast<uint64_t>(last - first + 1);
}

void Screen::ClearArea(uint8_t attr) {
  const int width = window_.right - window_.left + 1;
  for (int row = window_.top; row <= window_.bottom; ++row) {
    ForRun(row, window_.left, width, [attr](Cell& c, int) { c = {' ', attr}; });
  }
}

void Screen::FillCells(int count, uint8_t ch, int row, int col, uint8_t attr) {
  ForRun(AbsRow(row), AbsCol(col), count, [ch, attr](Cell& c, int) { c = {ch, attr}; });
}

void Screen::WriteChars(std::string_view text, int row, int col) {
  ForRun(AbsRow(row), AbsCol(col), static_cast<int>(text.size()), [text](Cell& c, int i) {
    c.ch = static_cast<uint8_t>(text[static_cast<size_t>(i)]);
  });
}

void Screen::WriteCells(std::string_view text, int row, int col, uint8_t attr) {
  ForRun(AbsRow(row), AbsCol(col), static_cast<int>(text.size()), [text, attr](Cell& c, int i) {
    c = {static_cast<uint8_t>(text[static_cast<size_t>(i)]), attr};
  });
}

void Screen::SetAttributes(int count, int row, int col, uint8_t attr) {
  ForRun(AbsRow(row), AbsCol(col), count, [attr](Cell& c, int) { c.attr = attr; });
}

// Columns off the grid are left out, not padded: absolute column 0 with count 3 gives the two
// characters of columns 1 and 2.
std::string Screen::ReadChars(int count, int row, int col) const {
  std::string out;
  const int absRow = AbsRow(row);
  const int absCol = AbsCol(col);
  if (absRow < 1 || absRow > rows_) return out;
  for (int c = std::max(absCol, 1); c < absCol + count && c <= columns_; ++c) {
    out += static_cast<char>(At(absRow, c).ch);
  }
  return out;
}

// Places outside the grid are stored as blanks rather than skipped, to keep the count at width *
// height, which RestoreArea checks.
SavedArea Screen::SaveArea(ScreenRect rect) const {
  SavedArea saved{rect, {}};
  for (int row = rect.top; row <= rect.bottom; ++row) {
    for (int col = rect.left; col <= rect.right; ++col) saved.cells.push_back(At(row, col));
  }
  return saved;
}

void Screen::RestoreArea(const SavedArea& saved) {
  const ScreenRect& r = saved.rect;
  const int width = r.right - r.left + 1;
  const int height = r.bottom - r.top + 1;
  const bool whole = saved.cells.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
  if (width <= 0 || height <= 0 || !whole) return;
  size_t index = 0;
  for (int row = r.top; row <= r.bottom; ++row) {
    ForRun(row, r.left, width, [&saved, index](Cell& c, int i) {
      c = saved.cells[index + static_cast<size_t>(i)];
    });
    // Moves on by the full width even when ForRun clipped the row; otherwise the rows after it
    // would take the wrong cells.
    index += static_cast<size_t>(width);
  }
}

void Screen::DrawFrame(ScreenRect rect, uint8_t frameAttr, uint8_t titleAttr,
                       std::string_view title) {
  const int width = rect.right - rect.left + 1;
  const int height = rect.bottom - rect.top + 1;
  if (width < 2 || height < 2) return;
  const auto put = [this, frameAttr](int row, int col, uint8_t ch) {
    ForRun(row, col, 1, [ch, frameAttr](Cell& c, int) { c = {ch, frameAttr}; });
  };
  for (int col = rect.left + 1; col < rect.right; ++col) {
    put(rect.top, col, 0xCD);
    put(rect.bottom, col, 0xCD);
  }
  for (int row = rect.top + 1; row < rect.bottom; ++row) {
    put(row, rect.left, 0xB3);
    put(row, rect.right, 0xB3);
  }
  put(rect.top, rect.left, 0xD5);
  put(rect.top, rect.right, 0xB8);
  put(rect.bottom, rect.left, 0xD4);
  put(rect.bottom, rect.right, 0xBE);
  // The width check above keeps width - 2 from going negative, which as a size_t would cut
  // nothing. Width 10 leaves 8 characters at most, from left + 1 to left + 8, so the corners
  // survive.
  const std::string_view cut = title.substr(0, static_cast<size_t>(width - 2));
  if (cut.empty()) return;
  const int start = rect.left + (width - static_cast<int>(cut.size())) / 2;
  ForRun(rect.top, start, static_cast<int>(cut.size()), [cut, titleAttr](Cell& c, int i) {
    c = {static_cast<uint8_t>(cut[static_cast<size_t>(i)]), titleAttr};
  });
}

void Screen::ScrollUp(ScreenRect rect, int n) {
  const int width = rect.right - rect.left + 1;
  const int height = rect.bottom - rect.top + 1;
  if (height <= 0) return;
  n = std::clamp(n, 0, height);  // a negative count moves nothing
  // Top row first, because each row is read from n rows below, which must not be overwritten yet.
  // With rows 3 to 7 and n = 2, row 3 takes row 5, row 5 takes row 7, and rows 6 and 7 become
  // spaces in their own attributes.
  for (int row = rect.top; row <= rect.bottom; ++row) {
    const int from = row + n;
    ForRun(row, rect.left, width, [&](Cell& c, int i) {
      c = from <= rect.bottom ? At(from, rect.left + i) : Cell{' ', c.attr};
    });
  }
}

void Screen::ScrollDown(ScreenRect rect, int n) {
  const int width = rect.right - rect.left + 1;
  const int height = rect.bottom - rect.top + 1;
  if (height <= 0) return;
  n = std::clamp(n, 0, height);  // a negative count moves nothing
  // Bottom row first, for the same reason in the other direction: with rows 3 to 7 and n = 2, row
  // 7 takes row 5 before row 5 takes row 3.
  for (int row = rect.bottom; row >= rect.top; --row) {
    const int from = row - n;
    ForRun(row, rect.left, width, [&](Cell& c, int i) {
      c = from >= rect.top ? At(from, rect.left + i) : Cell{' ', c.attr};
    });
  }
}

void Screen::SetCursor(int row, int col) {
  cursorRow_ = std::clamp(row, 1, rows_);
  cursorCol_ = std::clamp(col, 1, columns_);
}

std::string Screen::RowText(int row) const {
  std::string out;
  for (int col = 1; col <= columns_; ++col) AppendUtf8(out, Cp866Glyph(At(row, col).ch));
  return out;
}

void Screen::ClearDirty() { std::fill(dirty_.begin(), dirty_.end(), false); }

}  // namespace tamrix
