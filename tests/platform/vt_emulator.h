// A small terminal that understands the ANSI control sequences of
// AnsiStrings (and nothing else): what a frame encoder's bytes make a
// terminal show, cell by cell, for tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/frame_encoder.h"

namespace tamrix::testing {

// The strings of an xterm-like terminal with automatic margins and the
// newline glitch (as tmux), colours set through terminfo's parameter
// language.
TerminalStrings AnsiStrings();

struct VtCell {
  std::string glyph = " ";  // the character's bytes
  int foreground = -1;      // -1: the terminal's own
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool lineDrawing = false;
};

class VtEmulator {
 public:
  VtEmulator(int columns, int rows);

  // Applies the bytes; false (with error()) at the first it does not know.
  bool Feed(std::string_view bytes);
  const std::string& error() const { return error_; }

  const VtCell& At(int row, int column) const;  // 1-based
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  bool CursorVisible() const { return cursorVisible_; }
  // Lines that scrolled off the top of the whole screen.
  int LinesLost() const { return linesLost_; }

 private:
  bool Control(std::string_view parameters, char final);
  bool Sgr(std::string_view parameters);
  void Print(std::string glyph);
  void LineFeed();
  void ScrollUp(int top, int bottom, int count);
  void ScrollDown(int top, int bottom, int count);
  VtCell& Cell(int row, int column);

  int columns_;
  int rows_;
  std::vector<VtCell> cells_;
  VtCell pen_;
  int row_ = 1;
  int column_ = 1;
  bool wrapPending_ = false;
  bool autoMargin_ = true;
  bool cursorVisible_ = true;
  int top_ = 1;
  int bottom_;
  int linesLost_ = 0;
  std::string error_;
};

}  // namespace tamrix::testing
