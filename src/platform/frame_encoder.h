// The bytes that make a terminal show a Screen. The encoder keeps what the
// terminal shows and sends only what differs from it: the cells that
// changed, each run reached by the shortest cursor move the terminal has,
// colours and attributes only where they change, and a scroll of the
// terminal's own where rows the terminal shows have moved up or down.
// Pure: it only appends to a string, so it runs without a terminal.
//
// Use:
//   FrameEncoder encoder(strings, depth, glyphs);
//   encoder.Reset(columns, rows);       // at start, after a resize
//   encoder.Encode(screen, out);        // out: the bytes for the terminal
//   screen.ClearDirty();
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/colour_map.h"
#include "platform/screen.h"
#include "platform/terminal_glyphs.h"
#include "platform/terminfo_string.h"

namespace tamrix {

// The terminal's capabilities the encoder uses, as terminfo has them
// (without padding); empty where the terminal lacks one.
struct TerminalStrings {
  TerminfoString cup;   // required: move to row, column (0-based)
  std::string clear;    // required: clear, cursor to the top left
  TerminfoString hpa;   // to a column
  TerminfoString vpa;   // to a row
  TerminfoString cuf;   // right by n
  std::string cr;       // to column 1
  std::string cud1;     // down one row
  TerminfoString csr;   // scrolling region: top row, bottom row (0-based)
  std::string ind;      // scroll up a line, at the bottom of the region
  TerminfoString indn;  // scroll up n lines
  std::string ri;       // scroll down a line, at the top of the region
  TerminfoString rin;   // scroll down n lines
  std::string sgr0;     // attributes and colours off
  std::string bold;
  std::string blink;
  std::string reverse;
  TerminfoString setaf;  // foreground colour
  TerminfoString setab;  // background colour
  std::string smacs;     // line drawing on, off
  std::string rmacs;
  std::string civis;  // cursor hidden, shown
  std::string cnorm;
  std::string smam;  // automatic margins on, off
  std::string rmam;
  bool autoMargin = false;     // writing the last column wraps
  bool newlineGlitch = false;  // the wrap waits for the next character
  bool moveInStandout = true;  // the cursor may move with attributes on
};

class FrameEncoder {
 public:
  FrameEncoder(TerminalStrings strings, ColourDepth depth, const GlyphTable& glyphs);

  // The terminal has this size and unknown contents (at start, after a
  // resize, after another program used it): the next frame clears it and
  // draws every cell.
  void Reset(int columns, int rows);

  // Appends the bytes that make the terminal show the screen: the rows the
  // screen marks as written (every row after Reset), compared cell by cell
  // with what the terminal shows, and the cursor placed or hidden as the
  // screen has it. Cells outside the terminal are not shown; terminal cells
  // outside the screen stay blank.
  void Encode(const Screen& screen, std::string& out);

 private:
  // How an attribute is sent: its modes (bold, blink, reverse as bits) and
  // colours (-1 where none is sent).
  struct Style {
    uint8_t modes = 0;
    int foreground = -1;
    int background = -1;
  };
  static constexpr int kResetStyle = 256;  // after sgr0: no modes, the terminal's own colours
  static constexpr int kUnknownStyle = -1;

  void ScrollMovedRows(const Screen& screen, std::string& out);
  // Scrolls rows top to bottom of the terminal by lines (up when positive).
  void ScrollRegion(int top, int bottom, int lines, std::string& out);
  void EncodeRow(const Screen& screen, int row, int width, std::string& out);
  void WriteCells(const Cell* cells, int count, std::string& out);
  void MoveTo(int row, int column, const Cell* cells, std::string& out);
  int RewriteLength(const Cell* cells, int from, int to) const;
  void SetStyle(uint8_t attr, std::string& out);
  void ResetStyle(std::string& out);
  void SetLineDrawing(bool on, std::string& out);
  void PlaceCursor(const Screen& screen, std::string& out);
  Cell* ShownRow(int row) { return &shown_[static_cast<size_t>((row - 1) * columns_)]; }

  TerminalStrings strings_;
  GlyphTable glyphs_;
  std::vector<Style> styles_;  // per attribute, and kResetStyle
  std::vector<std::string> foregrounds_;
  std::vector<std::string> backgrounds_;
  std::string modeStrings_[3];
  bool sgr0EndsLineDrawing_ = false;

  int columns_ = 0;
  int rows_ = 0;
  std::vector<Cell> shown_;       // what the terminal shows, row by row
  std::vector<bool> rowKnown_;    // false: the row's cells on the terminal are unknown
  bool clearPending_ = true;
  int cursorRow_ = 0;  // 0: unknown
  int cursorColumn_ = 0;
  int style_ = kUnknownStyle;
  bool lineDrawing_ = false;
  int cursorShown_ = -1;  // -1: unknown
  // Scratch of the search for moved rows, kept from frame to frame.
  std::vector<bool> redraw_;
  std::vector<std::pair<uint64_t, int>> shownHashes_;
  std::vector<int> shiftVotes_;
};

}  // namespace tamrix
