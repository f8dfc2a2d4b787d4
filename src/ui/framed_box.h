// A centred framed window that saves the screen under it and puts it back
// when it is destroyed.
#pragma once

#include <cstdint>

#include "platform/screen.h"
#include "ui/text_window.h"

namespace tamrix {

class FramedBox : public TextWindow {
 public:
  // Centred on screenRect (an odd difference puts the extra column on the
  // right), cut at the screen's edges; saves the cells it covers, blanks
  // them in attr and frames them.
  FramedBox(Console& console, int boxWidth, int boxHeight, uint8_t attr);
  // Puts back the cells the box covered.
  ~FramedBox() override;

  // Makes the box boxWidth wide, centred again: the cells under it are put
  // back, those under the new box saved, and it is blanked and framed anew.
  void Widen(int boxWidth);
  // After a change of the screen's size, which left nothing of what the
  // box covered: centres the box anew at its own size, cut at the new
  // edges, and saves, blanks and frames the cells under it.
  void Recentre();

  SavedArea savedArea;

 private:
  int boxWidth_ = 0;  // as asked for, before any cut at the screen's edges
  int boxHeight_ = 0;

  // saved holds the box's rectangle and the cells under it, taken before
  // the window blanks them.
  FramedBox(Console& console, SavedArea saved, uint8_t attr);
};

}  // namespace tamrix
