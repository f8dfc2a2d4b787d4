#include "search/find_folded.h"

#include <algorithm>

#include "platform/cp866.h"

namespace tamrix {

namespace {

// A skip as the table holds it: never above what a byte can hold, and never
// 0 for a skip of at least 1.
uint8_t Capped(size_t skip) { return static_cast<uint8_t>(std::min<size_t>(skip, UINT8_MAX)); }

}  // namespace

SkipTable BuildSkipTable(std::string_view pattern) {
  SkipTable table;
  table.fill(Capped(pattern.size()));
  for (size_t k = 0; k + 1 < pattern.size(); ++k) {
    table[static_cast<uint8_t>(pattern[k])] = Capped(pattern.size() - 1 - k);
  }
  return table;
}

int FindFolded(std::string_view text, const SkipTable& skipTable, std::string_view pattern) {
  const size_t length = pattern.size();
  const size_t n = text.size();
  if (length == 0 || length > n) return -1;
  const auto* t = reinterpret_cast<const uint8_t*>(text.data());
  const auto* p = reinterpret_cast<const uint8_t*>(pattern.data());
  const uint8_t last = p[length - 1];
  size_t e = length - 1;
  while (e < n) {
    const uint8_t b = FoldCase(t[e]);
    if (b == last) {
      size_t j = 1;
      while (j < length && FoldCase(t[e - j]) == p[length - 1 - j]) ++j;
      if (j == length) return static_cast<int>(e - length + 1);
    }
    e += skipTable[b];
  }
  return -1;
}

}  // namespace tamrix
