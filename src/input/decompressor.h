// Compressed dumps decompressed by their codec's own library (see
// codec_decoder.h), lz4 by libarchive's (see archive_decoder.h). Each
// library is loaded at the first decompression that needs it, not at
// start-up.
#pragma once

#include "input/compression.h"
#include "input/decompression.h"
#include "platform/abort_poll.h"

namespace tamrix {

// Reads the compressed stream from fd, from its current offset to its end,
// and hands the decompressed bytes to sink in pieces, polling once per piece.
// Stops at the first damage, refused piece or abort; what was decompressed
// before it has been handed over.
Result<Decompression> Decompress(int fd, Compression format, const ByteSink& sink,
                                 const AbortPoll& poll);

}  // namespace tamrix
