// The dump preparation (decompression, code-page detection, conversion to
// CP866) checked on arbitrary bytes.
#pragma once

#include <string>
#include <string_view>

#include "support/temp_dir.h"

namespace tamrix::robustness {

// Fuzz input: one byte choosing the code page to name (0 to 3 one of the
// four, anything else: detect it), one byte for where to cut the bytes in
// two for the piecewise checks, then the dump. The file made of the dump
// is prepared: the outcome is Ready or Failed (never Aborted without an
// abort), with a reason when Failed. Ready from bytes that are a message
// store's: an image of its own, in CP866. Ready and uncompressed: CP866 means
// the file itself (the same bytes, not copied); another page gives at most
// as many bytes as the dump and is the page named, or the one detected on
// the bytes with the default separator's lines left out. Compressed: the
// compression is the one its leading bytes show. The conversion of the dump
// into CP866 from any page, and the detection of its page, give the same
// in two pieces as whole. Returns the first failure, empty when there was
// none.
std::string CheckDumpInput(std::string_view input, const testing::TempDir& scratch);

}  // namespace tamrix::robustness
