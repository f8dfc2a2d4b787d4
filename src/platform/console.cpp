/*
 * Stores the screen's size, each side cut to eight bits.
 */
#include "platform/console.h"

namespace tamrix {

void Console::RecordScreenRect() {
  screenRect = {1, 1, static_cast<uint8_t>(screen.Columns()), static_cast<uint8_t>(screen.Rows())};
}

}  // namespace tamrix
