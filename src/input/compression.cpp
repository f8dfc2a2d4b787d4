/*
 * Matches a dump's first bytes against a table of signatures and gives each format its word for
 * messages.
 */
#include "input/compression.h"

#include <array>

namespace tamrix {
namespace {

struct Magic {
  std::string_view bytes;
  Compression format;
};

// The lengths are written out because the xz signature ends in a NUL that belongs to it; no entry
// may be longer than kMagicBytes, or callers would pass too little to match.
constexpr std::array<Magic, 6> kMagics{{
    {std::string_view("\x1F\x8B", 2), Compression::Gzip},
    {std::string_view("BZh", 3), Compression::Bzip2},
    {std::string_view("\xFD"
                      "7zXZ\0",
                      6),
     Compression::Xz},
    {std::string_view("\x28\xB5\x2F\xFD", 4), Compression::Zstd},
    {std::string_view("\x04\x22\x4D\x18", 4), Compression::Lz4},
    {std::string_view("\x02\x21\x4C\x18", 4), Compression::Lz4},  // the legacy frame
}};

}  // namespace

Compression DetectCompression(std::string_view head) {
  for (const Magic& magic : kMagics) {
    // substr stops at the end of head, so a short or empty head simply compares unequal.
    if (head.substr(0, magic.bytes.size()) == magic.bytes) return magic.format;
  }
  return Compression::None;
}

std::string_view CompressionName(Compression format) {
  switch (format) {
    case Compression::Gzip:
      return "gzip";
    case Compression::Bzip2:
      return "bzip2";
    case Compression::Xz:
      return "xz";
    case Compression::Zstd:
      return "zstd";
    case Compression::Lz4:
      return "lz4";
    case Compression::None:
      break;
  }
  return "";
}

}  // namespace tamrix
