// The text screen: a grid of cells, each a CP866 character and a PC colour
// attribute, with a current output area from whose top-left cell relative
// rows and columns count (1-based). Writes are not clipped at the output
// area's edge, but nothing is ever written outside the grid: a write that
// would leave the screen stops at its edge.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen_rect.h"

namespace tamrix {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// Cells copied out of a rectangle by SaveArea.
struct SavedArea {
  ScreenRect rect;
  std::vector<Cell> cells;
};

class Screen {
 public:
  // Of any size; one cell at least each way.
  Screen(int columns, int rows);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // Changes the grid's size; every cell becomes a blank in 0x07.
  void Resize(int columns, int rows);

  void SetWindow(ScreenRect rect) { window_ = rect; }
  ScreenRect GetWindow() const { return window_; }

  // Relative to the current output area.
  void ClearArea(uint8_t attr);
  void FillCells(int count, uint8_t ch, int row, int col, uint8_t attr);
  void WriteChars(std::string_view text, int row, int col);
  void WriteCells(std::string_view text, int row, int col, uint8_t attr);
  void SetAttributes(int count, int row, int col, uint8_t attr);
  std::string ReadChars(int count, int row, int col) const;

  // Absolute rectangles.
  SavedArea SaveArea(ScreenRect rect) const;
  void RestoreArea(const SavedArea& saved);
  // Frame on the rectangle's outermost cells (double lines along the top and
  // bottom, single at the sides); the title, cut to width - 2, on the top
  // row from column left + (width - length) / 2.
  void DrawFrame(ScreenRect rect, uint8_t frameAttr, uint8_t titleAttr, std::string_view title);
  void ScrollUp(ScreenRect rect, int n);
  void ScrollDown(ScreenRect rect, int n);

  // Absolute cursor position and visibility.
  void SetCursor(int row, int col);
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorCol_; }
  void ShowCursor() { cursorVisible_ = true; }
  void HideCursor() { cursorVisible_ = false; }
  bool CursorVisible() const { return cursorVisible_; }

  // Absolute, 1-based; only for cells inside the grid.
  const Cell& At(int row, int col) const;
  // The Columns() cells of an absolute row inside the grid, left to right.
  const Cell* RowCells(int row) const { return &cells_[static_cast<size_t>((row - 1) * columns_)]; }
  // The characters of one absolute row as UTF-8 glyphs (tests, reports).
  std::string RowText(int row) const;

  // Rows written since the last ClearDirty (the back end presents only those).
  bool RowDirty(int row) const {
    return row >= 1 && row <= rows_ && dirty_[static_cast<size_t>(row - 1)];
  }
  void ClearDirty();
  // Number of cell writes ever made (for benchmarks of redraw cost).
  uint64_t CellWrites() const { return cellWrites_; }

 private:
  // Calls f(cell) for count cells of an absolute row from absCol, stopping at the edge.
  template <typename F>
  void ForRun(int absRow, int absCol, int count, F f);
  int AbsRow(int row) const { return window_.top + row - 1; }
  int AbsCol(int col) const { return window_.left + col - 1; }

  int columns_;
  int rows_;
  std::vector<Cell> cells_;
  std::vector<bool> dirty_;
  ScreenRect window_;
  int cursorRow_ = 1;
  int cursorCol_ = 1;
  bool cursorVisible_ = false;
  uint64_t cellWrites_ = 0;
};

}  // namespace tamrix
