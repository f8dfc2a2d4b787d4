// The places in text where a folded pattern may start: the two bytes of
// the pattern that are rarest in mail text are tested there, many places
// at a time, against every byte value that folds to them. A place it keeps
// still has to be compared whole; a place it passes over holds no match.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tamrix {

class CandidateFilter {
 public:
  // pattern is folded; an empty one keeps no place.
  explicit CandidateFilter(std::string_view pattern);

  // The first place in [from, to) whose two tested bytes fold to the
  // pattern's, or to. The bytes up to to + pattern size - 1 are read.
  const char* Next(const char* from, const char* to) const;

  // Whether a byte folds to a given folded byte, in one or two
  // comparisons: the byte with the bits of orBits set equals one of values.
  // The bytes that fold together are one, two, or pairs one bit apart (the
  // cases of a letter), so that setting that bit leaves at most two values.
  // count: how many values differ (0 when no byte folds to it).
  struct ByteTest {
    uint8_t orBits = 0;
    std::array<uint8_t, 2> values{};
    int count = 0;
    bool Holds(uint8_t byte) const {
      const auto set = static_cast<uint8_t>(byte | orBits);
      return count > 0 && (set == values[0] || set == values[1]);
    }
  };
  static ByteTest TestFor(uint8_t folded);

 private:
  // One tested byte: its offset in the pattern and its test.
  struct Probe {
    size_t offset = 0;
    ByteTest test;
  };
  struct ScanKernel;

  Probe first_;
  Probe second_;
  bool possible_ = true;  // every tested byte is the fold of some byte
};

}  // namespace tamrix
