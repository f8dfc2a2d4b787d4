// A fuzz input as one run of the whole viewer.
#pragma once

#include <string>
#include <string_view>

#include "support/temp_dir.h"

namespace tamrix::robustness {

// Bytes: columns (48 + b % 73), rows (19 + b % 31), settings (headerLines
// b % 8, leadLines b / 8 % 3, one of eight separators by b / 32), fields
// (fieldOffset b % 4, fieldColumn b / 4 % 16), the dump's length (two
// bytes, low first), the dump, then the keys (see FuzzKeys). The dump is
// written to the scratch folder; CheckViewer runs it.
std::string CheckViewerInput(std::string_view input, const testing::TempDir& scratch);

}  // namespace tamrix::robustness
