#include "msgbase/line_ends.h"

#include <bit>
#include <cstdint>

#include "platform/byte_block.h"

namespace tamrix {

// Sixteen bytes are tested at a time for exactly the three line-end bytes,
// so that no other byte (a NUL of a sparse file, say) slows the search.
const char* FindLineEnd(const char* begin, const char* end) {
  const char* p = begin;
  for (; end - p >= static_cast<ptrdiff_t>(kBlockBytes); p += kBlockBytes) {
    const Block bytes = LoadBlock(p);
    const Halves found =
        AsHalves((bytes == '\r') | (bytes == '\n') | (bytes == uint8_t{kEndOfFileMark}));
    if (found[0] != 0) return p + std::countr_zero(found[0]) / 8;
    if (found[1] != 0) return p + 8 + std::countr_zero(found[1]) / 8;
  }
  for (; p < end; ++p) {
    if (*p == '\r' || *p == '\n' || *p == kEndOfFileMark) return p;
  }
  return end;
}

}  // namespace tamrix
