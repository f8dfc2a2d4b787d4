// The compression formats a dump may come in, told by their leading bytes
// (never by the name).
#pragma once

#include <cstddef>
#include <string_view>

namespace tamrix {

enum class Compression { None, Gzip, Bzip2, Xz, Zstd, Lz4 };

// The leading bytes a detection needs.
inline constexpr size_t kMagicBytes = 6;

// The format whose magic number head starts with; None for any other bytes.
Compression DetectCompression(std::string_view head);

// "gzip", "bzip2", "xz", "zstd", "lz4"; empty for None.
std::string_view CompressionName(Compression format);

}  // namespace tamrix
