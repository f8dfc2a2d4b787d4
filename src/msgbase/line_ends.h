// Finding line ends in buffered text many bytes at a time, on the vector
// implementation chosen for the run (platform/simd).
#pragma once

#include <cstdint>

namespace tamrix {

inline constexpr char kEndOfFileMark = 0x1A;

// The first CR, LF or 0x1A in [begin, end), or end.
const char* FindLineEnd(const char* begin, const char* end);

// The bytes a step of the scans below covers.
inline constexpr int kLineStep = 64;

// Bit k set where byte p[k] is a CR, an LF or a 0x1A (kLineStep bytes
// from p must be readable).
uint64_t LineEndBits(const char* p);
// LineEndBits of count steps one after the other from p, into bits (count
// steps from p must be readable): one call for the few steps a header
// block takes.
void LineEndBitsOfSteps(const char* p, int count, uint64_t* bits);

// Counts the line ends (a CR, or an LF that does not follow a CR) from p
// in whole steps of kLineStep bytes before end, up to the first stop: a
// 0x1A, or the byte mark where a line starts (mark must be neither CR nor
// LF; the byte before p must be readable). p is left at the stop (stopped
// true) or else where fewer than kLineStep bytes are left before end; the
// count covers the bytes before p.
int64_t CountLineEndsToStop(const char*& p, const char* end, char mark, bool& stopped);

}  // namespace tamrix
