// Thirty-two bytes in an AVX2 register: the vector of the AVX2
// implementation, with the members of Portable (portable.h). Each member
// is built for AVX2 alone, and is only called from the AVX2 instance of a
// kernel (dispatch.h). Empty on targets other than x86-64.
#pragma once

#if defined(__x86_64__)

#include <immintrin.h>

#include <cstdint>

#include "platform/simd/implementation.h"

// Wraps AVX2 intrinsics so that a kernel can load bytes, compare them into masks of 0xFF or 0 per
// lane, combine the masks, and bring the result back as a plain number through Bits, Any or Sum.
// The target attribute stands on each member because it applies to one function at a time.
#define TAMRIX_AVX2 __attribute__((target("avx2")))

namespace tamrix::simd {

class Avx2 {
 public:
  static constexpr int kLanes = 32;
  static constexpr Implementation kImplementation = Implementation::kAvx2;

  TAMRIX_AVX2 static Avx2 Load(const char* p) {
    return Avx2(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
  }
  TAMRIX_AVX2 static Avx2 Splat(uint8_t byte) {
    return Avx2(_mm256_set1_epi8(static_cast<char>(byte)));
  }
  TAMRIX_AVX2 static Avx2 LaneNumbers() {
    return Avx2(_mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                                 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31));
  }
  TAMRIX_AVX2 void Store(char* p) const {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), raw_);
  }

  TAMRIX_AVX2 friend Avx2 operator==(Avx2 a, Avx2 b) {
    return Avx2(_mm256_cmpeq_epi8(a.raw_, b.raw_));
  }
  TAMRIX_AVX2 friend Avx2 operator|(Avx2 a, Avx2 b) { return Avx2(_mm256_or_si256(a.raw_, b.raw_)); }
  TAMRIX_AVX2 friend Avx2 operator&(Avx2 a, Avx2 b) {
    return Avx2(_mm256_and_si256(a.raw_, b.raw_));
  }
  // The intrinsic complements its first operand, so b goes first to give a & ~b.
  TAMRIX_AVX2 friend Avx2 AndNot(Avx2 a, Avx2 b) {
    return Avx2(_mm256_andnot_si256(b.raw_, a.raw_));
  }
  TAMRIX_AVX2 friend Avx2 operator+(Avx2 a, Avx2 b) {
    return Avx2(_mm256_add_epi8(a.raw_, b.raw_));
  }
  TAMRIX_AVX2 friend Avx2 operator-(Avx2 a, Avx2 b) {
    return Avx2(_mm256_sub_epi8(a.raw_, b.raw_));
  }
  // Written as b > a, since AVX2 compares signed bytes only for equal and greater.
  TAMRIX_AVX2 friend Avx2 SignedLess(Avx2 a, Avx2 b) {
    return Avx2(_mm256_cmpgt_epi8(b.raw_, a.raw_));
  }

  // The cast to uint32_t stops sign extension: with only lane 31 set the intrinsic gives a
  // negative int, which would otherwise fill the upper 32 bits.
  TAMRIX_AVX2 uint64_t Bits() const {
    return static_cast<uint32_t>(_mm256_movemask_epi8(raw_));
  }
  TAMRIX_AVX2 bool Any() const { return !_mm256_testz_si256(raw_, raw_); }
  // The intrinsic adds each group of eight bytes into a 64-bit lane, so nothing wraps at 255. With
  // every byte 1 the four sums are 8, the two pairs 16 and the result 32.
  TAMRIX_AVX2 int64_t Sum() const {
    const __m256i sums = _mm256_sad_epu8(raw_, _mm256_setzero_si256());
    const __m128i pairs =
        _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    return _mm_cvtsi128_si64(pairs) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(pairs, pairs));
  }

 private:
  TAMRIX_AVX2 explicit Avx2(__m256i raw) : raw_(raw) {}

  __m256i raw_;
};

}  // namespace tamrix::simd

#undef TAMRIX_AVX2

#endif
