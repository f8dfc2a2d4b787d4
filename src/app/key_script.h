// Key scripts: keys named readably, for tests, benchmarks, the replay
// driver and bug reports. Tokens are separated by blanks:
//   Right Left Up Down PgUp PgDn Home End C-Left C-Right C-Home C-End
//   Tab BTab Enter Esc Space BSpace Del F1 F3 S-F3 F6 F7 C-c
//   M-x, M-f, M-ч... (Alt with a letter, digit or punctuation key)
//   WheelUp WheelDown (a notch of the mouse wheel)
//   "typed text" (UTF-8, typed as CP866 characters; \" and \\ escape)
//   a single character (typed as itself), 0xHHHH (a raw PC key code)
//   any token followed by *N is repeated N times (Right*5).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "platform/result.h"

namespace tamrix {

// The keys of a script, or an error that names the token not understood.
Result<std::vector<PcKey>> ParseKeyScript(std::string_view script);

}  // namespace tamrix
