// A change of the terminal's size while a prompt, a question, a list, a
// window or a box is open: the screen is laid out again at once, the
// program's bands first (through the console's relayout hook), then every
// open element that stands under another one, and the element that read
// the key draws itself again last.
#pragma once

#include <functional>

#include "platform/console.h"

namespace tamrix {

// Reads one key of an open element. A change of the terminal's size (or
// a layout a pass owed) lays the screen out again and has redraw draw the
// element again for the new size; the key is then Esc when the user asked
// to end the run meanwhile, or the next one read. Never pc::kResize.
PcKey ReadModalKey(Console& console, const std::function<void()>& redraw);

// Before an element that reads its keys itself opens: lays the screen out
// when a pass owed it. False when the user asked to end the run.
bool SettleLayout(Console& console);

// Lays the whole screen out again after pc::kResize: through the console's
// hook when the program set one, otherwise the screen is only re-sized and
// cleared. False when the user asked to end the run meanwhile; the element
// then closes as on Esc.
bool Relayout(Console& console);

// While it stands, redraw is part of laying the screen out again: an
// element that others open over (the contents list under the help) is
// drawn for the new size before they are.
class RelayoutLayer {
 public:
  RelayoutLayer(Console& console, std::function<void()> redraw);
  ~RelayoutLayer();
  RelayoutLayer(const RelayoutLayer&) = delete;
  RelayoutLayer& operator=(const RelayoutLayer&) = delete;

 private:
  Console& console_;
  std::function<bool()> below_;  // the hook it stands on
};

// Under a progress box, whose pass may be reading what the layout would
// draw: takes a change of size, re-sizes and clears the screen and owes the
// layout to the next loop that reads a key. Whether the size changed.
bool ResizeUnderPass(Console& console);

}  // namespace tamrix
