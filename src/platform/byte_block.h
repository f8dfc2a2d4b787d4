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

}  // namespace tamrix
