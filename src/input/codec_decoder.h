// gzip, bzip2, xz and zstd streams decoded by their codecs' own libraries,
// which hand out every byte they have decoded: at a cut or damage, all the
// text before it is kept (libarchive's filters drop the block they were
// filling, which is the whole text of a small dump). Each library is loaded
// when the first stream of its format is read.
#pragma once

#include "input/compression.h"
#include "input/decompression.h"
#include "platform/abort_poll.h"

namespace tamrix {

// True when format is decoded here.
bool HasCodecDecoder(Compression format);

// As Decompress, for a format HasCodecDecoder accepts: concatenated streams
// are read one after another (NUL bytes between them skipped), other bytes
// after a whole stream are ignored, and input that ends before a stream's
// end is damage.
Result<Decompression> DecodeWithCodec(int fd, Compression format, const ByteSink& sink,
                                      const AbortPoll& poll);

}  // namespace tamrix
