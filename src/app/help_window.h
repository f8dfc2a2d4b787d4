// The framed key summary shown by F1. It saves the screen under it and
// restores it exactly when it is destroyed; a change of the terminal's
// size while it is open centres it on the screen laid out anew.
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
  // Draws the lines from window row 3 whatever startRow is and frames the
  // window.
  void Draw(int startRow) override;
  // Saves the cells under the window's place on the screen as it is now
  // and draws the window there.
  void Recentre();

  SavedArea savedScreen;

 private:
  HelpWindow(Console& console, uint8_t helpAttr, SavedArea saved);
};

// Shows the help window until a key is pressed; the key has no other
// effect.
void ShowHelp(Console& console, uint8_t helpAttr);

}  // namespace tamrix
