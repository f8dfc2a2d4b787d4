// The control-file reader on arbitrary bytes, against a naive model.
#pragma once

#include <string>
#include <string_view>

#include "support/temp_dir.h"

namespace tamrix::robustness {

// ParseSettings never fails and gives what a plain reading of the bytes
// gives: every line cut to 255 characters, comments skipped before each of
// the fourteen value lines, colours from two upper-case hex digits (else the
// default stays), the separator as its line (no line end, 0x1A or leading
// ';' in it), numbers
// by their syntax mod 256 (else 0). ReadSettings on the same bytes as
// TAMRIX.CTL in the scratch folder (made the current directory meanwhile)
// gives the same settings. Returns the first failure, empty when none.
std::string CheckSettings(std::string_view contents, const testing::TempDir& scratch);

}  // namespace tamrix::robustness
