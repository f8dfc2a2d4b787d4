// Finding line ends in buffered text many bytes at a time.
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace tamrix {

inline constexpr char kEndOfFileMark = 0x1A;

// The first CR, LF or 0x1A in [begin, end), or end.
const char* FindLineEnd(const char* begin, const char* end);

// The bytes a step of the scans below covers.
inline constexpr int kLineStep = 64;

// Bit k set where byte p[k] is a CR, an LF or a 0x1A (kLineStep bytes
// from p must be readable). Inline, for a few steps at a time.
inline uint64_t LineEndBits(const char* p) {
  uint64_t bits = 0;
  for (int k = 0; k < kLineStep / 16; ++k) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    // LF (0x0A) and 0x1A differ in one bit only: with it set both are 0x1A.
    const __m128i lfOrEnd =
        _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x10)), _mm_set1_epi8(kEndOfFileMark));
    const __m128i ends = _mm_or_si128(lfOrEnd, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')));
    bits |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(ends))} << (16 * k);
  }
  return bits;
}

// Counts the line ends (a CR, or an LF that does not follow a CR) from p
// in whole steps of kLineStep bytes before end, up to the first stop: a
// 0x1A, or the byte mark where a line starts (mark must be neither CR nor
// LF; the byte before p must be readable). p is left at the stop (stopped
// true) or else where fewer than kLineStep bytes are left before end; the
// count covers the bytes before p. wide false keeps to the registers every
// x86-64 processor has (for tests: the wider ones are used where present).
int64_t CountLineEndsToStop(const char*& p, const char* end, char mark, bool& stopped,
                            bool wide = true);

}  // namespace tamrix
