/*
 * Wires the console to this object's own screen, keyboard and freeBytes; the lambda captures this,
 * so a later change to freeBytes shows at the next call.
 */
#include "support/virtual_console.h"

namespace tamrix::testing {

VirtualConsole::VirtualConsole(int columns, int rows)
    : screen(columns, rows), console{screen, keyboard, {}, [this] { return freeBytes; }} {
  console.RecordScreenRect();
}

}  // namespace tamrix::testing
