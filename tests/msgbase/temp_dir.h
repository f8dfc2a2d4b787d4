// Fixture helpers of the message-base tests: the shared temporary folder
// and line joining.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

namespace tamrix::fixtures {

using TempDir = testing::TempDir;

// The lines joined, each followed by lineEnd.
std::string JoinLines(const std::vector<std::string>& lines, std::string_view lineEnd = "\r\n");

}  // namespace tamrix::fixtures
