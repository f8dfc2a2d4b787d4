// The byte sequences a terminal's keys send: those its terminfo entry names,
// and those that terminals send although their entry may lack them.
#pragma once

#include <functional>
#include <vector>

#include "platform/key_decoder.h"

namespace tamrix {

// Looks up a string capability of the terminal's entry by name; nullptr
// when the entry has none.
using CapabilityLookup = std::function<const char*(const char* name)>;

// The keys the viewer knows, as the entry defines them, then the common
// sequences of the xterm family, rxvt, screen, tmux and the Linux console
// that are not among them.
std::vector<KeySequence> TerminalKeySequences(const CapabilityLookup& capability);

}  // namespace tamrix
