// Amounts of bytes as the user writes them ("20G") and reads them
// ("1.6 GB", "330 MB").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tamrix {

// A size as written: decimal digits, then K, M, G or T (any case) for
// binary multiples; none when it does not parse or overflows.
std::optional<uint64_t> ParseByteAmount(std::string_view text);

// The amount in the largest binary unit (KB = 1024 bytes, MB, GB, TB, PB)
// of which it holds at least one: with one decimal below ten, whole above,
// cut rather than rounded up (never more than there is). At most seven
// characters below 10 000 PB.
std::string FormatByteAmount(uint64_t bytes);

}  // namespace tamrix
