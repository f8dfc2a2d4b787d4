// The message-file reader and the loader checked against a naive model of
// the dump format on arbitrary bytes and settings.
#pragma once

#include <string>
#include <string_view>

#include "msgbase/settings.h"
#include "support/temp_dir.h"

namespace tamrix::robustness {

// The dump is written to the scratch folder and read back, and read again
// from a copy held in memory: every line the
// reader returns, and its offset, agrees with a plain split of the bytes
// (CR, CR LF or LF ends a line, 0x1A ends the file, lines cut to 255), also
// after seeking back; the loader's entries are in file order with offsets
// inside the file, bodyPos >= headerPos >= startPos (headerPos > startPos
// unless the message starts at the end of the file), the messages tile the
// lines after the lead lines, each entry is the one the model scans, and
// the subject numbers and the From and To keys the loader took match the
// field values read back.
// Returns the first failure, empty when there was none.
std::string CheckLoader(const Settings& settings, std::string_view dump,
                        const testing::TempDir& scratch);

// Fuzz input: headerLines, leadLines, a separator length n (the byte mod
// 17), n separator bytes, then the dump.
std::string CheckLoaderInput(std::string_view input, const testing::TempDir& scratch);

}  // namespace tamrix::robustness
