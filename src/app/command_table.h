// Every command of the viewer in one table: its keys, where it works, its
// handlers and its line in the help window.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "ui/key_code.h"

namespace tamrix {

class Viewer;
class ContentsList;

// What the browse loop does after a command.
enum class After { Nothing, Redraw, Quit };

struct Command {
  // Its line in the help window; empty when the line of the command before
  // it covers it too. The help window shows the lines in table order.
  std::string_view help;
  // Its letter key (upper case; either case works, and so does the Cyrillic
  // letter on the same key), or 0.
  char letter;
  // Its other keys (control characters, extended keys), 0 for none.
  std::array<PcKey, 2> keys;
  // Only in the full view: in a selection the key does nothing.
  bool fullViewOnly;
  // The command in the browse loop; nullptr where it does not work there.
  After (*browse)(Viewer& viewer);
  // The command in the contents list, true when it leaves the list; nullptr
  // where it does not work there. A command with neither handler is one
  // that the message text and the list carry out themselves (scrolling).
  bool (*list)(ContentsList& list);

  bool Takes(KeyCode key) const;
};

std::span<const Command> Commands();

// The command a key gives, or nullptr.
const Command* CommandFor(KeyCode key);

// The help window's lines, in order, and how many there are.
std::span<const std::string_view> HelpLines();

}  // namespace tamrix
