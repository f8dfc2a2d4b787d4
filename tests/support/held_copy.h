// Bytes as a message file's source held in memory and read in place, as a
// dump piped in is.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>

#include "msgbase/byte_source.h"
#include "platform/memory_copy.h"

namespace tamrix::testing {

// Aborts when the system gives no memory for them: nothing can be tested then.
inline std::unique_ptr<MemoryCopySource> HeldCopy(std::string_view bytes) {
  Result<MemoryCopy> copy = MemoryCopy::Reserve(std::max<size_t>(bytes.size(), 1));
  if (!copy || !copy->Append(bytes)) std::abort();
  return std::make_unique<MemoryCopySource>(std::move(*copy));
}

}  // namespace tamrix::testing
