// The terminal key decoder on arbitrary input.
#pragma once

#include <string>
#include <string_view>

namespace tamrix::robustness {

// The bytes are what the terminal sends, except that 0xFE and the byte
// after it mark where the input is cut: an even byte a cut between two
// reads, an odd one a pause longer than any wait. Every key decoded is a PC
// key, there are no more keys than bytes, the cuts between reads change no
// key (the same keys as from one read of everything), and a pause ends
// every sequence (the same keys as fresh decoders give the pieces between
// pauses). Returns the first failure, empty when none.
std::string CheckKeyDecoderInput(std::string_view input);

}  // namespace tamrix::robustness
