// lz4 streams decoded by libarchive's filter, with its raw-format reader:
// each block it decodes is handed out as it comes, and a block that is cut
// short gives nothing. The library is loaded when the first lz4 stream is
// read.
#pragma once

#include "input/decompression.h"
#include "platform/abort_poll.h"

namespace tamrix {

// As Decompress, for an lz4 stream.
Result<Decompression> DecodeWithArchive(int fd, const ByteSink& sink, const AbortPoll& poll);

}  // namespace tamrix
