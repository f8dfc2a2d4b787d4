// Key codes of the program's commands: a character key is its character
// upper-cased with FoldCase (1-255), an extended key its PC scan code times
// 256. So 'a' and 'A' give the same code. The Cyrillic letter that shares
// the key in the Russian layout gives its own capital, not the Latin one: a
// command that also answers to it finds that code through the keyboard layout.
#pragma once

#include <cstdint>

#include "platform/cp866.h"
#include "platform/keyboard.h"

namespace tamrix {

// A key as the commands take it. It is made from the PcKey the keyboard
// delivered and from nothing else, so that the two are never compared
// unconverted.
class KeyCode {
 public:
  constexpr KeyCode() = default;  // no key

  // The code of a key as the keyboard delivers it: a character folded, an
  // extended key as it is.
  static constexpr KeyCode Of(PcKey key) {
    const auto ch = static_cast<uint8_t>(key & 0xFF);
    return KeyCode(ch != 0 ? FoldCase(ch) : static_cast<uint16_t>(key & 0xFF00));
  }

  friend constexpr bool operator==(KeyCode, KeyCode) = default;

 private:
  constexpr explicit KeyCode(uint16_t code) : code_(code) {}

  uint16_t code_ = 0;
};

// Reads one key (both halves of an extended key) and forms its KeyCode.
KeyCode ReadKeyCode(Keyboard& keyboard);

}  // namespace tamrix
