/*
 * Takes the rectangle's far corner from the screen's size, counting from 1.
 */
#include "platform/console.h"

namespace tamrix {

void Console::RecordScreenRect() {
  screenRect = {1, 1, screen.Columns(), screen.Rows()};
}

}  // namespace tamrix
