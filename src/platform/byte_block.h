// Sixteen bytes compared lane by lane at once, for scans over the message
// file's buffer (a GCC and Clang vector type): a comparison sets the lanes
// where it holds to all ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tamrix {

using Block = uint8_t __attribute__((vector_size(16)));
using Lanes = int8_t __attribute__((vector_size(16)));
using Halves = uint64_t __attribute__((vector_size(16)));
inline constexpr size_t kBlockBytes = sizeof(Block);

inline Block LoadBlock(const char* bytes) {
  Block block;
  std::memcpy(&block, bytes, sizeof block);
  return block;
}

inline Halves AsHalves(Lanes lanes) { return reinterpret_cast<Halves>(lanes); }

// True when a lane of a comparison's result is set.
inline bool AnyLane(Lanes lanes) {
  const Halves halves = AsHalves(lanes);
  return (halves[0] | halves[1]) != 0;
}

// The number of set lanes of a comparison's result.
inline int CountLanes(Lanes lanes) {
  constexpr uint64_t kLaneOnes = 0x0101010101010101ull;
  const Halves halves = AsHalves(lanes);
  return static_cast<int>((((halves[0] & kLaneOnes) + (halves[1] & kLaneOnes)) * kLaneOnes) >> 56);
}

}  // namespace tamrix
