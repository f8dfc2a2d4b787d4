// Reading a virtual screen back in tests: characters, glyphs and attributes
// of one row, and a copy of every cell; and rows of expected text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace tamrix::testing {

// The CP866 characters of columns first to last (absolute, 1-based; last 0
// means the last column) of an absolute row.
std::string RowChars(const Screen& screen, int row, int first = 1, int last = 0);
// The same cells as UTF-8 glyphs, for readable expectations with box
// drawing and arrows.
std::string RowGlyphs(const Screen& screen, int row, int first = 1, int last = 0);
// The attributes of the same cells.
std::vector<uint8_t> RowAttrs(const Screen& screen, int row, int first = 1, int last = 0);
// Every cell, row by row: compare two of them to see that nothing changed.
std::vector<Cell> AllCells(const Screen& screen);

// The text padded with blanks, or cut, to width: a whole row of an
// expectation, to compare with RowChars or RowGlyphs of a row.
std::string Padded(std::string text, size_t width = 80);

}  // namespace tamrix::testing
