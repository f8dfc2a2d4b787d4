// The message-store readers checked on arbitrary bytes: each reader's
// input made of the fuzz input, rendered, and the rendering read back by
// the viewer's own loader.
#pragma once

#include <string>
#include <string_view>

#include "support/temp_dir.h"

namespace tamrix::robustness {

// Each renders the input as its store and checks that the viewer finds
// exactly the messages rendered (at least one, as in every dump), each
// with its From, To and Subj lines where they belong; the reader never
// crashes or hangs on the way. Returns the first failure, empty when there
// was none.
//
// A packet; one N.MSG file; a Squish base's .sqd; an archive (a bundle).
std::string CheckPacketInput(std::string_view input, const testing::TempDir& scratch);
std::string CheckStoredMessageInput(std::string_view input, const testing::TempDir& scratch);
std::string CheckSquishInput(std::string_view input, const testing::TempDir& scratch);
std::string CheckBundleInput(std::string_view input, const testing::TempDir& scratch);
// A JAM base: the .jhr's length as four little-endian bytes (cut to what
// follows), the .jhr, then the .jdt.
std::string CheckJamInput(std::string_view input, const testing::TempDir& scratch);

// The input CheckJamInput takes for a base of these files.
std::string JamInput(std::string_view jhr, std::string_view jdt);

}  // namespace tamrix::robustness
