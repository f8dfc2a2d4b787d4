// The places in text where a folded pattern may start: the two bytes of
// the pattern that are rarest in mail text are tested there, 32 places at
// a time, against every byte value that folds to them. A place it keeps
// still has to be compared whole; a place it passes over holds no match.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/byte_block.h"

namespace tamrix {

class CandidateFilter {
 public:
  // pattern is folded; an empty one keeps no place. wide: the loop runs
  // in AVX2 registers (only where the processor has them).
  explicit CandidateFilter(std::string_view pattern, bool wide = WideAvailable());

  // Whether this processor has AVX2.
  static bool WideAvailable();

  // The first place in [from, to) whose two tested bytes fold to the
  // pattern's, or to. The bytes up to to + pattern size - 1 are read.
  const char* Next(const char* from, const char* to) const;

  // The two places tested, offsets into the pattern (equal for a pattern of
  // one byte).
  size_t FirstOffset() const { return first_.offset; }
  size_t SecondOffset() const { return second_.offset; }

 private:
  // One tested byte: its offset in the pattern and the byte values that
  // fold to it, the first repeated to fill the places left.
  struct Probe {
    size_t offset = 0;
    std::array<uint8_t, 4> values{};
    bool Holds(uint8_t byte) const;
    static Lanes Among(const char* p, const Block values[4]);
  };
  static Probe ProbeAt(std::string_view pattern, size_t offset, bool& possible);

  Probe first_;
  Probe second_;
  bool possible_ = true;  // every tested byte is the fold of some byte
  bool wide_;
};

}  // namespace tamrix
