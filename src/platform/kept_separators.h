// The lines of a dump's CP866 image whose separator was left in the image
// as the dump has it: the separator's own bytes (the settings' separator,
// in CP866), found in a dump in another page. Saving writes those bytes
// back as they are, so that the saved text stays the dump's.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamrix {

// Form feed and '─': the start of every message's first line by default.
inline constexpr std::string_view kDefaultSeparator = "\x0C\xC4";

struct KeptSeparators {
  std::string separator;
  std::vector<int64_t> lines;  // offsets in the image of the lines, ascending

  // True when the line at offset in the image begins with a kept separator.
  bool At(int64_t offset) const { return std::binary_search(lines.begin(), lines.end(), offset); }
};

}  // namespace tamrix
