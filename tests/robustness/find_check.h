// FindFolded against a naive folded search.
#pragma once

#include <string>
#include <string_view>

namespace tamrix::robustness {

// FindFolded with the pattern's skip table finds the leftmost offset at
// which the folded text equals the pattern, as a naive scan does, both for
// the pattern as given and folded. Returns the first failure, empty when none.
std::string CheckFindFolded(std::string_view pattern, std::string_view text);

// Fuzz input: a pattern length n (the first byte), n pattern bytes, the text.
std::string CheckFindFoldedInput(std::string_view input);

}  // namespace tamrix::robustness
