// The framed key summary shown by F1. It saves the screen under it and
// restores it exactly when it is destroyed.
#pragma once

#include <cstdint>

#include "platform/screen.h"
#include "ui/line_list.h"

namespace tamrix {

class HelpWindow : public LineList {
 public:
  // The frame, a blank row above and below the lines, and the lines.
  static int Height();

  // Saves the cells under the window, then blanks it in helpAttr.
  HelpWindow(Console& console, uint8_t helpAttr);
  ~HelpWindow() override;

  void AddHelpLines();
  // Draws the lines from window row 3 whatever startRow is, frames the
  // window and waits for one key, which has no other effect.
  void Draw(int startRow) override;

  SavedArea savedScreen;

 private:
  HelpWindow(Console& console, uint8_t helpAttr, SavedArea saved);
};

// Shows the help window until a key is pressed.
void ShowHelp(Console& console, uint8_t helpAttr);

}  // namespace tamrix
