/*
 * Tries each start position from the left and folds only the text's bytes, so the pattern must
 * come already folded.
 */
#include "support/naive_find.h"

#include <cstdint>

#include "platform/cp866.h"

namespace tamrix::testing {

int NaiveFind(std::string_view text, std::string_view pattern) {
  // An empty pattern counts as not found, not as a match at 0.
  if (pattern.empty() || pattern.size() > text.size()) return -1;
  for (size_t p = 0; p + pattern.size() <= text.size(); ++p) {
    size_t k = 0;
    while (k < pattern.size() &&
           FoldCase(static_cast<uint8_t>(text[p + k])) == static_cast<uint8_t>(pattern[k])) {
      ++k;
    }
    if (k == pattern.size()) return static_cast<int>(p);
  }
  return -1;
}

}  // namespace tamrix::testing
