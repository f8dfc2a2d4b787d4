// The platform services one run of the viewer draws and reads through: the
// screen, the keyboard, the whole-screen rectangle recorded at start-up and
// the free-memory figure. Owned by whoever starts the run (the program's
// entry, a test, the replay driver) and shared by every window.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/screen_rect.h"

namespace tamrix {

struct Console {
  Console(Screen& shown, Keyboard& keys, ScreenRect whole = {1, 1, 80, 25},
          std::function<uint64_t()> freeBytes = {})
      : screen(shown), keyboard(keys), screenRect(whole), freeMemory(std::move(freeBytes)) {}

  Screen& screen;
  Keyboard& keyboard;
  // The whole screen, (1, 1, columns, rows); windows are built from it.
  ScreenRect screenRect{1, 1, 80, 25};
  // Free bytes of the program's memory (FreeMemory by default; tests fix it).
  std::function<uint64_t()> freeMemory;
  // Takes a pending change of the terminal's size and lays the whole screen
  // out again for it; false when the user asked to end the run meanwhile.
  // Set by the program while its windows stand, so that a loop that reads
  // keys over them hands it the change.
  std::function<bool()> relayout;
  // A change of size was taken where the screen could not be laid out (a
  // pass was running); the next loop that reads a key lays it out.
  bool layoutOwed = false;
  // The user ended the run from within a loop over the program's windows:
  // every open prompt, question, list and box closes as on Esc.
  bool quitAsked = false;

  // Records the screen's current size as screenRect.
  void RecordScreenRect();
};

}  // namespace tamrix
