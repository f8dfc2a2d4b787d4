// The platform services one run of the viewer draws and reads through: the
// screen, the keyboard, the whole-screen rectangle recorded at start-up and
// the free-memory figure. Owned by whoever starts the run (the program's
// entry, a test, the replay driver) and shared by every window.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/screen_rect.h"

namespace tamrix {

struct Console {
  Screen& screen;
  Keyboard& keyboard;
  // The whole screen, (1, 1, columns, rows); windows are built from it.
  ScreenRect screenRect{1, 1, 80, 25};
  // Free bytes of the program's memory (FreeMemory by default; tests fix it).
  std::function<uint64_t()> freeMemory;

  // Records the screen's current size as screenRect.
  void RecordScreenRect();
};

}  // namespace tamrix
