// Boyer-Moore-Horspool search of a folded pattern in text that is folded
// while it is compared.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tamrix {

using SkipTable = std::array<uint8_t, 256>;

// Every entry the pattern's length L, then for k = 0 to L-2 the entry of
// byte k set to L-1-k; an entry above 255 is stored as 255. A shorter skip
// than the full one only costs comparisons, so patterns of any length work.
SkipTable BuildSkipTable(std::string_view pattern);

// Offset of the leftmost p where FoldCase(text[p+k]) == pattern[k] for all
// k, or -1. An empty pattern or one longer than the text gives -1.
int FindFolded(std::string_view text, const SkipTable& skipTable, std::string_view pattern);

}  // namespace tamrix
