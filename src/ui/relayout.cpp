/*
 * Has the screen laid out again for a new terminal size, at once for an element reading keys, or
 * later when a pass is running. console.layoutOwed carries that debt from ResizeUnderPass to the
 * next key loop. A refused layout sets quitAsked, which ends the key loops around it too.
 */
#include "ui/relayout.h"

#include <utility>

namespace tamrix {
namespace {

// The screen alone, for a change of size no program's layout takes.
bool ResizeScreen(Console& console) {
  int columns = 0;
  int rows = 0;
  if (!console.keyboard.TakeResize(columns, rows)) return false;
  console.screen.Resize(columns, rows);
  console.RecordScreenRect();
  return true;
}

// What a change of size does where the program set no layout.
bool RelayoutScreen(Console& console) {
  ResizeScreen(console);
  console.layoutOwed = false;
  return !console.quitAsked;
}

}  // namespace

PcKey ReadModalKey(Console& console, const std::function<void()>& redraw) {
  Keyboard& keyboard = console.keyboard;
  for (;;) {
    if (console.quitAsked) return pc::kEsc;
    // Starting from kResize sends an owed layout down the same path as a size change, before any
    // key is waited for.
    PcKey key = pc::kResize;
    if (!console.layoutOwed) {
      keyboard.SetResizeKeyEnabled(true);
      key = keyboard.ReadPcKey();
      keyboard.SetResizeKeyEnabled(false);
    }
    if (key != pc::kResize) return key;
    if (Relayout(console) && redraw) redraw();
  }
}

bool SettleLayout(Console& console) {
  if (console.layoutOwed) Relayout(console);
  return !console.quitAsked;
}

bool Relayout(Console& console) {
  if (!(console.relayout ? console.relayout() : RelayoutScreen(console))) console.quitAsked = true;
  return !console.quitAsked;
}

RelayoutLayer::RelayoutLayer(Console& host, std::function<void()> redraw)
    : console_(host), below_(std::move(host.relayout)) {
  // The hook captures this and calls the one kept in below_, so layers must end in the reverse of
  // the order they were made. What lies below draws first, and a refusal there skips redraw.
  console_.relayout = [this, redraw = std::move(redraw)] {
    if (!(below_ ? below_() : RelayoutScreen(console_))) return false;
    redraw();
    return true;
  };
}

RelayoutLayer::~RelayoutLayer() { console_.relayout = std::move(below_); }

bool ResizeUnderPass(Console& console) {
  if (!ResizeScreen(console)) return false;
  console.layoutOwed = true;
  return true;
}

}  // namespace tamrix
