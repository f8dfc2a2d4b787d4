// The commands of the browse loop in one table: their keys, where they
// work, their handlers and their lines in the help window.
#pragma once

#include <span>
#include <string_view>

#include "ui/key_code.h"
#include "ui/key_table.h"

namespace tamrix {

class Viewer;

// What the browse loop does after a command. The last four end it: Quit
// ends the program, Back returns to the area list (or ends the program
// when there is none), NextArea and PreviousArea open the area after or
// before the one shown.
enum class After { Nothing, Redraw, Quit, Back, NextArea, PreviousArea };

struct Command {
  // Its line in the help window; empty when the line of the command before
  // it covers it too. The help window shows the lines in table order.
  std::string_view help;
  // Its keys; none in a row that only gives a line of the help window (the
  // scroll keys, which the message text binds itself).
  Keys keys;
  // Only in the full view: in a selection the key does nothing.
  bool fullViewOnly;
  // The command; nullptr in a row that binds no key.
  After (*run)(Viewer& viewer);
};

std::span<const Command> Commands();

// The command a key gives, or nullptr.
const Command* CommandFor(KeyCode key);

// The help window's lines, in order, and how many there are.
std::span<const std::string_view> HelpLines();

}  // namespace tamrix
