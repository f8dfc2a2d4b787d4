// Key scripts: keys named readably, for tests, benchmarks, the replay
// driver and bug reports. Tokens are separated by blanks:
//   Right Left Up Down PgUp PgDn Home End C-Left C-Right C-Home C-End
//   Tab BTab Enter Esc Space BSpace Del F1 F6 F7 M-x C-c
//   WheelUp WheelDown (a notch of the mouse wheel)
//   "typed text" (UTF-8, typed as CP866 characters; \" and \\ escape)
//   a single character (typed as itself), 0xHHHH (a raw PC key code)
//   any token followed by *N is repeated N times (Right*5).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace tamrix {

// The keys of a script, or nothing when a token is not understood (error
// then names it).
std::optional<std::vector<PcKey>> ParseKeyScript(std::string_view script, std::string& error);

}  // namespace tamrix
