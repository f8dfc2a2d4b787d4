// The usage text of the program.
#pragma once

#include <span>
#include <string>

#include "app/command_line.h"

namespace tamrix {

// The banner, the usage lines and an empty line, then one line for each
// option and one for "--".
std::string UsageText(std::span<const Option> options);

}  // namespace tamrix
