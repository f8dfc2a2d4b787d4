/*
 * Forms one code per key, reading a second byte after a zero.
 */
#include "ui/key_code.h"

#include "platform/cp866.h"

namespace tamrix {

KeyCode ReadKeyCode(Keyboard& keyboard) {
  const uint8_t ch = keyboard.ReadKey();
  if (ch != 0) return FoldCase(ch);
  return static_cast<KeyCode>(keyboard.ReadKey() << 8);
}

}  // namespace tamrix
