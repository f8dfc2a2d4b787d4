// Compressed dumps: the format told by the leading bytes (never by the
// name), and the stream decompressed by its codec's own library (see
// codec_decoder.h), lz4 with libarchive's raw-format reader. Each library is
// loaded at the first decompression that needs it, not at start-up.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/abort_poll.h"

namespace tamrix {

enum class Compression { None, Gzip, Bzip2, Xz, Zstd, Lz4 };

// The leading bytes a detection needs.
inline constexpr size_t kMagicBytes = 6;

// The format whose magic number head starts with; None for any other bytes.
Compression DetectCompression(std::string_view head);

// "gzip", "bzip2", "xz", "zstd", "lz4"; empty for None.
std::string_view CompressionName(Compression format);

struct Decompression {
  bool unavailable = false;  // the format's library cannot be loaded (error tells why)
  bool aborted = false;      // the poll asked to stop
  bool damaged = false;      // the stream is broken or cut short (error tells how)
  bool sinkFailed = false;   // the sink refused a piece
  uint64_t produced = 0;     // bytes handed to the sink
  std::string error;         // the library's words for the damage, or the loader's
};

// Reads the compressed stream from fd, from its current offset to its end,
// and hands the decompressed bytes to sink in pieces, polling once per piece.
// Stops at the first damage, refused piece or abort; what was decompressed
// before it has been handed over.
Decompression Decompress(int fd, Compression format,
                         const std::function<bool(std::string_view)>& sink, const AbortPoll& poll);

}  // namespace tamrix
