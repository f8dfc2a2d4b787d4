// The usage texts of the program.
#pragma once

#include <span>
#include <string>

#include "app/command_line.h"

namespace tamrix {

// What a refused start prints under its reason: the banner, the usage
// lines and an empty line, then the options.
std::string UsageText(std::span<const Option> options);

// What --help prints: the synopsis, what the program does, the options and
// where the rest is told.
std::string HelpText(std::span<const Option> options);

}  // namespace tamrix
