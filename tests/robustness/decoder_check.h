// The terminal key decoder on arbitrary event streams.
#pragma once

#include <string>
#include <string_view>

namespace tamrix::robustness {

// The bytes become curses events: tag byte t, then by t % 4 a character
// (one byte), a character (two bytes, up to U+FFFF), a curses key code
// (0400 plus one byte) or a pause. Every key decoded is a PC key, there are
// no more keys than events, and a pause ends every sequence: decoding the
// stream equals decoding its pieces up to each pause with fresh decoders.
// Returns the first failure, empty when none.
std::string CheckKeyDecoderInput(std::string_view input);

}  // namespace tamrix::robustness
