// The bytes of a prepared dump's image, wherever it is held: in memory, or
// in the file its descriptor reads.
#pragma once

#include <string>

#include "platform/prepared_dump.h"
#include "support/temp_dir.h"

namespace tamrix::testing {

inline std::string ReadPreparedImage(const PreparedDump& dump) {
  if (dump.memory) return std::string(dump.memory->Bytes());
  return ReadDescriptor(dump.descriptor.get());
}

}  // namespace tamrix::testing
