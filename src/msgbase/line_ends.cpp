#include "msgbase/line_ends.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace tamrix {
namespace {

// True when one of the eight bytes of word is below 0x1B. Exact: a borrow
// can only start at a byte that is below 0x1B itself.
inline bool HasByteBelow1B(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  return ((word - kOnes * 0x1B) & ~word & (kOnes * 0x80)) != 0;
}

}  // namespace

// Text holds few bytes below 0x1B, so eight bytes are tested at a time.
const char* FindLineEnd(const char* begin, const char* end) {
  const char* p = begin;
  for (;;) {
    uint64_t word = 0;
    while (end - p >= 8) {
      std::memcpy(&word, p, 8);
      if (HasByteBelow1B(word)) break;
      p += 8;
    }
    const char* stop = std::min(p + 8, end);
    for (; p < stop; ++p) {
      const char c = *p;
      if (c == '\r' || c == '\n' || c == kEndOfFileMark) return p;
    }
    if (p == end) return end;
  }
}

}  // namespace tamrix
