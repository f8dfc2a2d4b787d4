// Lines that a save writes out exactly as the message file holds them:
// each ended by CR LF, with no other CR, LF or 0x1A in it.
#pragma once

#include <cstdint>
#include <string_view>

namespace tamrix {

// The length of the longest start of bytes made of at most maxLines such
// lines, each whole; lines is set to their number. A line that bytes cut
// short, or one with another line end, ends the run before it.
size_t PlainLines(std::string_view bytes, int64_t maxLines, int64_t& lines);

}  // namespace tamrix
