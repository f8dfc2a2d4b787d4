// What decompressing one compressed dump gives back, shared by the
// decoders: how the stream ended and how much text it handed on, or the
// error that kept it from running (a library that cannot be loaded, a
// sink that refused a piece).
#pragma once

#include <cstdint>
#include <string>

#include "input/byte_sink.h"
#include "input/compression.h"
#include "platform/result.h"

namespace tamrix {

struct Decompression {
  enum class End {
    Whole,    // every stream was read to its end
    Damaged,  // a stream is broken or cut short (damage tells how)
    Aborted,  // the poll asked to stop
  };
  End end = End::Whole;
  uint64_t produced = 0;  // bytes handed to the sink
  std::string damage;     // the library's words for the damage
};

// The error for a format whose library cannot be loaded (failure: the
// loader's words).
inline Error LibraryUnavailable(Compression format, const std::string& failure) {
  return {"cannot decompress this " + std::string(CompressionName(format)) +
          " stream without its library (" + failure + ")"};
}

}  // namespace tamrix
