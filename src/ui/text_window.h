// A rectangular window of text cells. While a window is active its
// rectangle is the screen's output area, and drawing calls count rows and
// columns from its top-left cell.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/console.h"
#include "ui/object.h"

namespace tamrix {

class TextWindow : public Object {
 public:
  // Makes the given rectangle the output area (leaving it current) and
  // fills it with blanks in attr.
  TextWindow(Console& console, int left, int top, int right, int bottom, uint8_t attr);

  // Fills the window with blanks in attr.
  virtual void Clear();
  // Moves the window to the rectangle (after a change of the screen's
  // size) and fills it with blanks in attr.
  virtual void Place(const ScreenRect& where);
  // On row 1 from column: when text is shorter than fieldWidth, fieldWidth
  // blanks in attr first; then text with characters only (cells keep their
  // attribute). A longer text is written whole, up to the window's right
  // edge.
  void WriteText(std::string_view text, int column, int fieldWidth);
  // Characters only, at (row, column) of the active window; the part of the
  // text outside the window's columns 1 to width, or a row outside 1 to
  // height, is left out.
  void WriteCharsInside(std::string_view text, int row, int column);

  Screen& screen() const { return console.screen; }

  Console& console;
  ScreenRect rect;  // the window's own rectangle
  int width;
  int height;
  uint8_t attr;
};

// Makes a window active for its own lifetime: the window's rectangle is the
// output area until the guard ends, and then the area that was current
// before is again. Guards nest.
class ActiveWindow {
 public:
  explicit ActiveWindow(const TextWindow& window)
      : screen_(window.screen()), outer_(screen_.GetWindow()) {
    screen_.SetWindow(window.rect);
  }
  ~ActiveWindow() { screen_.SetWindow(outer_); }
  ActiveWindow(const ActiveWindow&) = delete;
  ActiveWindow& operator=(const ActiveWindow&) = delete;

 private:
  Screen& screen_;
  const ScreenRect outer_;
};

}  // namespace tamrix
