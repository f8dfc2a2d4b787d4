// Key codes of the program's commands: a character key is its character
// upper-cased with FoldCase (1-255), an extended key its PC scan code times
// 256. So 'a' and 'A' give the same code. The Cyrillic letter that shares
// the key in the Russian layout gives its own capital, not the Latin one: a
// command that also answers to it finds that code through the keyboard layout.
#pragma once

#include <cstdint>

#include "platform/keyboard.h"

namespace tamrix {

using KeyCode = uint16_t;

// Reads one key (both halves of an extended key) and forms its KeyCode.
KeyCode ReadKeyCode(Keyboard& keyboard);

}  // namespace tamrix
