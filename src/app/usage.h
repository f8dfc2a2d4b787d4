// The usage lines of the program.
#pragma once

namespace tamrix {

// Writes the banner and the usage lines to the console (standard error).
void ShowUsage();

}  // namespace tamrix
