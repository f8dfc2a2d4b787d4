// A centred framed window that saves the screen under it and puts it back
// when it is destroyed.
#pragma once

#include <cstdint>

#include "platform/screen.h"
#include "ui/text_window.h"

namespace tamrix {

class FramedBox : public TextWindow {
 public:
  FramedBox(Console& console, uint8_t boxWidth, uint8_t boxHeight, uint8_t attr);
  ~FramedBox() override;

  SavedArea savedArea;
};

}  // namespace tamrix
