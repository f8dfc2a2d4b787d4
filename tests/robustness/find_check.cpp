/*
 * Compares the folded search with a naive one on the same pattern and text, and reports both
 * offsets when they differ.
 */
#include "robustness/find_check.h"

#include <algorithm>

#include "platform/cp866.h"
#include "search/find_folded.h"
#include "support/naive_find.h"

namespace tamrix::robustness {

using testing::NaiveFind;

std::string CheckFindFolded(std::string_view pattern, std::string_view text) {
  const std::string folded = FoldString(pattern);
  // The skip table is built anew for each form, since it must belong to the pattern searched for.
  for (std::string_view p : {pattern, std::string_view(folded)}) {
    const int found = FindFolded(text, BuildSkipTable(p), p);
    const int expected = NaiveFind(text, p);
    if (found != expected) {
      return "found at " + std::to_string(found) + ", expected " + std::to_string(expected);
    }
  }
  return {};
}

std::string CheckFindFoldedInput(std::string_view input) {
  if (input.empty()) return {};
  // The length is capped by what is left: 5 with three bytes after it makes all three the pattern
  // and the text empty.
  const size_t length = std::min<size_t>(static_cast<uint8_t>(input[0]), input.size() - 1);
  return CheckFindFolded(input.substr(1, length), input.substr(1 + length));
}

}  // namespace tamrix::robustness
