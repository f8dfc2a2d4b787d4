// Whether the screen is large enough for the viewer's layout.
#pragma once

#include <string>

#include "msgbase/settings.h"

namespace tamrix {

// The narrowest screen the contents list's columns fit on, and the rows
// the help window needs.
inline constexpr int kMinColumns = 48;
inline constexpr int kMinRows = 19;

// Empty when the layout fits; otherwise a short reason for the user,
// such as "screen too small: 30x8, needs 48x19".
std::string ScreenTooSmall(int columns, int rows, const Settings& settings);

}  // namespace tamrix
