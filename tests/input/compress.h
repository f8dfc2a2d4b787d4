// Compressed fixtures for the message-base tests, made with libarchive's
// writers (no outside program needed).
#pragma once

#include <string>
#include <string_view>

#include "input/decompressor.h"

namespace tamrix::fixtures {

// The bytes compressed in format; aborts the test program when libarchive
// cannot write it.
std::string Compress(std::string_view bytes, Compression format);

}  // namespace tamrix::fixtures
