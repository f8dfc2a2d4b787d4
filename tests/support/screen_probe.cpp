/*
 * Reads a row or the whole of a screen through one shared loop, ForCells, to which each reader
 * passes a lambda that collects the part of the cell it wants. RowGlyphs converts the bytes of
 * RowChars to UTF-8, so its result can have more bytes than the row has columns.
 */
#include "support/screen_probe.h"

#include "platform/cp866.h"

namespace tamrix::testing {
namespace {

template <typename F>
void ForCells(const Screen& screen, int row, int first, int last, F f) {
  // Only 0 stands for the last column; a last below first visits no cell, and the readers return
  // an empty result.
  if (last == 0) last = screen.Columns();
  for (int col = first; col <= last; ++col) f(screen.At(row, col));
}

}  // namespace

std::string RowChars(const Screen& screen, int row, int first, int last) {
  std::string out;
  ForCells(screen, row, first, last, [&out](const Cell& c) { out += static_cast<char>(c.ch); });
  return out;
}

std::string RowGlyphs(const Screen& screen, int row, int first, int last) {
  return Cp866ToUtf8(RowChars(screen, row, first, last));
}

std::vector<uint8_t> RowAttrs(const Screen& screen, int row, int first, int last) {
  std::vector<uint8_t> out;
  ForCells(screen, row, first, last, [&out](const Cell& c) { out.push_back(c.attr); });
  return out;
}

std::vector<Cell> AllCells(const Screen& screen) {
  std::vector<Cell> out;
  for (int row = 1; row <= screen.Rows(); ++row) {
    ForCells(screen, row, 1, 0, [&out](const Cell& c) { out.push_back(c); });
  }
  return out;
}

std::string Padded(std::string text, size_t width) {
  // The width counts bytes, so a glyph of three UTF-8 bytes uses up three of it.
  text.resize(width, ' ');
  return text;
}

}  // namespace tamrix::testing
