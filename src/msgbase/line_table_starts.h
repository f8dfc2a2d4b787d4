// Where lines start in a run of bytes, as MessageFile reads them: after
// an LF, or after a CR that no LF follows.
#pragma once

#include "platform/simd/dispatch.h"

namespace tamrix {

inline bool StartsLine(char before, char at) {
  return before == '\n' || (before == '\r' && at != '\n');
}

// The lanes of the register at p where a line starts (the byte before p
// is read).
template <typename V>
TAMRIX_KERNEL V StartsAt(const char* p) {
  const V before = V::Load(p - 1);
  return (before == V::Splat('\n')) |
         AndNot(before == V::Splat('\r'), V::Load(p) == V::Splat('\n'));
}

}  // namespace tamrix
