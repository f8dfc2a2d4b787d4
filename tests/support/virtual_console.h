// A virtual screen, a scripted keyboard and the Console over them, with a
// free-memory figure the test sets. Not copyable: the console refers to the
// members.
#pragma once

#include <cstdint>

#include "platform/console.h"
#include "platform/screen.h"
#include "platform/scripted_keyboard.h"

namespace tamrix::testing {

struct VirtualConsole {
  explicit VirtualConsole(int columns = 80, int rows = 25);
  VirtualConsole(const VirtualConsole&) = delete;
  VirtualConsole& operator=(const VirtualConsole&) = delete;

  Screen screen;
  ScriptedKeyboard keyboard;
  uint64_t freeBytes = 123456;  // what console.freeMemory() returns
  Console console;
};

}  // namespace tamrix::testing
