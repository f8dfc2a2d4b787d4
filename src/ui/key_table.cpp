/*
 * Tests whether a table row answers to a key, comparing both as KeyCodes.
 */
#include "ui/key_table.h"

#include <algorithm>

#include "platform/keyboard_layout.h"

namespace tamrix {

bool Keys::Takes(KeyCode key) const {
  // Unused places in others_ are 0 and would otherwise match "no key".
  if (key == KeyCode()) return false;
  if (letter_ != 0 && (key == KeyCode::Of(static_cast<uint8_t>(letter_)) ||
                       key == KeyCode::Of(CyrillicOnKey(letter_)))) {
    return true;
  }
  return std::ranges::any_of(others_, [key](PcKey other) { return KeyCode::Of(other) == key; });
}

}  // namespace tamrix
