// Text of the message-base tests: lines joined with a line end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tamrix::fixtures {

// The lines joined, each followed by lineEnd.
std::string JoinLines(const std::vector<std::string>& lines, std::string_view lineEnd = "\r\n");

}  // namespace tamrix::fixtures
