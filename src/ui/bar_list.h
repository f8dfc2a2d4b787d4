// A ScrollView with a selection bar: the bar stands on one window row,
// the keys that move it move the list when it reaches an edge of the
// window, and a click puts it on a line. The contents list and the area
// list are made of it.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/key_code.h"
#include "ui/scroll_view.h"

namespace tamrix {

class BarList : public ScrollView {
 public:
  // The window as a ScrollView has it, the bar drawn in cursorAttr.
  BarList(Console& console, int left, int top, int right, int bottom, uint8_t attr,
          uint8_t ruleAttr, uint8_t cursorAttr);

  // Puts line k (1-based, clamped to 1..N) under the bar: at the window's
  // top unless the list would end above its last row, when the last R lines
  // are shown. Draws nothing.
  void SetPosition(int k);
  // Recolours window row shownBarRow in attr / row barRow in cursorAttr;
  // the characters stay.
  void HideBar();
  void ShowBar();
  // Reads one key and hands it to MoveBar; returns its KeyCode. A change
  // of the terminal's size lays the screen out again meanwhile, redraw
  // drawing the list for the new size (see ReadModalKey).
  KeyCode ReadListKey(const std::function<void()>& redraw = {});
  // The bar's keys (Up, Down, PgUp, PgDn, Home, End and the mouse wheel)
  // move the bar. A click on a line moves the bar there; a click on the bar
  // gives Enter. The bar is taken off before the key and put back after
  // it. Returns the key, the bar's keys too.
  KeyCode MoveBar(KeyCode key);
  // The bar's moves: each moves the bar a line, a window's height or to an
  // end of the list, and moves the list when the bar is at an edge of the
  // window; a wheel notch is kWheelLines lines. Each returns whether the
  // list scrolled. Neither redraws the bar nor the indicator.
  bool BarUp();
  bool BarDown();
  bool BarPageUp();
  bool BarPageDown();
  bool BarHome();
  bool BarEnd();
  bool BarWheelUp();
  bool BarWheelDown();

  // The 1-based line number under the bar.
  int32_t BarLine() const { return top + barRow - 1; }

  uint8_t cursorAttr;
  int shownBarRow = 1;  // window row the bar was last painted on
  int barRow = 1;       // window row (1 to R) the bar stands on

 private:
  // The key a click on a screen cell stands for: Enter on the bar, pc::kClick
  // elsewhere (the bar put on the clicked line, if it is one).
  KeyCode Click(int screenRow, int screenColumn);
  void RecolourRow(int row, uint8_t rowAttr);
};

}  // namespace tamrix
