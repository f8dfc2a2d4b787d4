/*
 * Splits keys from NextKey into bytes, an extended key as 0 and then its scan code, which
 * pendingScan_ holds between calls.
 */
#include "platform/keyboard.h"

namespace tamrix {

uint8_t Keyboard::ReadKey() {
  if (pendingScan_ != 0) {
    const uint8_t scan = pendingScan_;
    pendingScan_ = 0;
    return scan;
  }
  PcKey key = NextKey();
  while (key == 0) key = NextKey();  // neither a character nor a scan code: no key
  if ((key & 0xFF) != 0) return static_cast<uint8_t>(key & 0xFF);
  // kUp, 0x4800, gives 0 now and 0x48 next.
  pendingScan_ = static_cast<uint8_t>(key >> 8);
  return 0;
}

PcKey Keyboard::ReadPcKey() {
  const uint8_t ch = ReadKey();
  if (ch != 0) return ch;
  return static_cast<PcKey>(ReadKey() << 8);
}

bool Keyboard::KeyWaiting() { return pendingScan_ != 0 || KeyAvailable(); }

void Keyboard::WaitKey() {
  // Left unread, the scan code would pass for a character at the next ReadKey.
  if (ReadKey() == 0) ReadKey();
}

}  // namespace tamrix
