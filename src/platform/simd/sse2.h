// Sixteen bytes in an SSE2 register, which every x86-64 processor has: the
// vector of the SSE2 implementation, with the members of Portable
// (portable.h). Empty on other targets.
#pragma once

#if defined(__x86_64__)

#include <emmintrin.h>

#include <cstdint>

#include "platform/simd/implementation.h"

namespace tamrix::simd {

// Wraps SSE2 intrinsics behind the same members as the other vector types, so that a kernel
// template runs on it unchanged. Load and Store take any alignment, but p must have 16 bytes
// behind it. Comparisons give 0xFF or 0 in each lane, and Bits, Any and Sum turn a vector into a
// plain number.
class Sse2 {
 public:
  static constexpr int kLanes = 16;
  static constexpr Implementation kImplementation = Implementation::kSse2;

  static Sse2 Load(const char* p) {
    return Sse2(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  }
  static Sse2 Splat(uint8_t byte) { return Sse2(_mm_set1_epi8(static_cast<char>(byte))); }
  static Sse2 LaneNumbers() {
    return Sse2(_mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
  }
  void Store(char* p) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), raw_); }

  friend Sse2 operator==(Sse2 a, Sse2 b) { return Sse2(_mm_cmpeq_epi8(a.raw_, b.raw_)); }
  friend Sse2 operator|(Sse2 a, Sse2 b) { return Sse2(_mm_or_si128(a.raw_, b.raw_)); }
  friend Sse2 operator&(Sse2 a, Sse2 b) { return Sse2(_mm_and_si128(a.raw_, b.raw_)); }
  // The operands are swapped because the intrinsic complements its first one.
  friend Sse2 AndNot(Sse2 a, Sse2 b) { return Sse2(_mm_andnot_si128(b.raw_, a.raw_)); }
  friend Sse2 operator+(Sse2 a, Sse2 b) { return Sse2(_mm_add_epi8(a.raw_, b.raw_)); }
  friend Sse2 operator-(Sse2 a, Sse2 b) { return Sse2(_mm_sub_epi8(a.raw_, b.raw_)); }
  friend Sse2 SignedLess(Sse2 a, Sse2 b) { return Sse2(_mm_cmplt_epi8(a.raw_, b.raw_)); }

  uint64_t Bits() const { return static_cast<uint16_t>(_mm_movemask_epi8(raw_)); }
  // Looks only at the top bit of each lane, which is enough for a comparison's mask; a lane
  // holding 0x01 does not count as set.
  bool Any() const { return _mm_movemask_epi8(raw_) != 0; }
  // Each half's eight bytes are added into a 64-bit lane, at most 8 * 255 = 2040, and then the two
  // halves are added.
  int64_t Sum() const {
    const __m128i sums = _mm_sad_epu8(raw_, _mm_setzero_si128());
    return _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
  }

 private:
  explicit Sse2(__m128i raw) : raw_(raw) {}

  __m128i raw_;
};

}  // namespace tamrix::simd

#endif
