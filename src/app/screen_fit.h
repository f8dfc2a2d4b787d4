// Whether the screen is large enough for the viewer's layout.
#pragma once

#include <string>

#include "msgbase/settings.h"

namespace tamrix {

// The narrowest screen the contents list's columns fit on: its fixed
// columns and at least one character of the subject.
int MinColumns();
// The fewest rows: the help window's height, and the bands of the layout
// with one body row.
int MinRows(const Settings& settings);

// Empty when the layout fits; otherwise a short reason for the user,
// such as "screen too small: 30x8, needs 48x19".
std::string ScreenTooSmall(int columns, int rows, const Settings& settings);

}  // namespace tamrix
