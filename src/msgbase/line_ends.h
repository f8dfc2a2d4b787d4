// Finding line ends in buffered text many bytes at a time.
#pragma once

namespace tamrix {

inline constexpr char kEndOfFileMark = 0x1A;

// The first CR, LF or 0x1A in [begin, end), or end.
const char* FindLineEnd(const char* begin, const char* end);

}  // namespace tamrix
