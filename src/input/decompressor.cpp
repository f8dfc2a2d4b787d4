/*
 * Sends a compressed descriptor to the codec decoder when HasCodecDecoder accepts its format, and
 * otherwise to the archive decoder.
 */
#include "input/decompressor.h"

#include "input/archive_decoder.h"
#include "input/codec_decoder.h"

namespace tamrix {

Result<Decompression> Decompress(int fd, Compression format, const ByteSink& sink,
                                 const AbortPoll& poll) {
  if (HasCodecDecoder(format)) return DecodeWithCodec(fd, format, sink, poll);
  return DecodeWithArchive(fd, sink, poll);
}

}  // namespace tamrix
