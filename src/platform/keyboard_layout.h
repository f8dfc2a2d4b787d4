// The PC keyboard's character keys in the Latin and the Russian layout: what
// each key types in either, and the scan code Alt with it gives.
#pragma once

#include <cstdint>

namespace tamrix {

// A character key: its Latin character (lower case for a letter), the
// Cyrillic letter the Russian layout puts on it (lower case, 0 for none) and
// the PC scan code of Alt with the key.
struct LayoutKey {
  char32_t latin;
  char32_t cyrillic;
  uint8_t altScan;
};

// The key that types ch, in either layout and either case, or nullptr.
const LayoutKey* LayoutKeyFor(char32_t ch);

// True when scan is the Alt scan code of a character key.
bool IsAltScan(uint8_t scan);

// The CP866 byte of the Cyrillic letter on the key of a Latin letter, in
// the letter's case; 0 for a character that is no Latin letter or whose key
// has no Cyrillic letter.
uint8_t CyrillicOnKey(char latin);

}  // namespace tamrix
