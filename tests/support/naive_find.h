// The folded search by its definition, as the reference for FindFolded and
// the searches built on it.
#pragma once

#include <string_view>

namespace tamrix::testing {

// The leftmost offset at which every folded text byte equals the pattern
// byte; -1 when there is none or the pattern is empty.
int NaiveFind(std::string_view text, std::string_view pattern);

}  // namespace tamrix::testing
