// A LineList with a rule line above it, the six scroll operations, the
// position indicator and a key reader that scrolls by itself.
#pragma once

#include <cstdint>

#include "ui/key_code.h"
#include "ui/line_list.h"

namespace tamrix {

class ScrollView : public LineList {
 public:
  // Lines one notch of the mouse wheel scrolls.
  static constexpr int kWheelLines = 3;

  // Blanks the window as a LineList does, then draws the rule line (right
  // cells of 0xC4 in ruleAttr on row top-1 from column 1); the view's own
  // rectangle is current afterwards.
  ScrollView(Console& console, int left, int top, int right, int bottom, uint8_t attr,
             uint8_t ruleAttr, int limit);

  // Moves the view and its rule line to the rectangle, blanked, the rule
  // drawn; the view's own rectangle is current afterwards.
  void Place(const ScreenRect& where) override;

  // Arrows and percentage in columns width-13 to width-1 of the rule line.
  // An empty list shows 100% and no arrows.
  void ShowIndicator();
  // Each does nothing when it cannot move, and returns whether it moved.
  // A one-line move scrolls the window and draws the one new row. A move
  // down first asks Reach for its new top line, and does not move when it
  // cannot be reached.
  bool LineUp();
  bool LineDown();
  bool PageUp();
  bool PageDown();
  bool GoHome();
  bool GoEnd();
  // Makes line the top line, or the nearest one the end of the list allows.
  bool ScrollTo(int32_t line);
  // One notch of the mouse wheel: kWheelLines times LineUp or LineDown.
  bool WheelUp();
  bool WheelDown();
  // Reads keys, carrying out the moves of the scroll keys itself (Home, Up,
  // PgUp, End, Down, PgDn and the mouse wheel, bound in the scroll table)
  // with the indicator redrawn after a move, and returns the first other
  // key, or pc::kResize once a progress box owes the screen's layout.
  KeyCode GetKey();
  // Whether the lines from number on can be drawn now. A list that reads
  // its lines as they are drawn may first have to find where they are,
  // which can take long and which the user can stop.
  virtual bool Reach(int32_t /*number*/) { return true; }

  ScreenRect ruleRect;
  uint8_t ruleAttr;

 protected:
  // Carries out move kWheelLines times; whether any of them moved.
  template <typename Move>
  static bool WheelNotch(const Move& move) {
    bool moved = false;
    for (int line = 0; line < kWheelLines; ++line) moved = move() || moved;
    return moved;
  }

 private:
  // Draws the rule line on the row above top; its rectangle.
  static ScreenRect DrawRule(Screen& screen, int top, int right, uint8_t ruleAttr);
};

}  // namespace tamrix
