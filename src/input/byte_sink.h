// Where a step that produces bytes (a decoder, a conversion, a copy) hands
// them on, piece by piece.
#pragma once

#include <functional>
#include <string_view>

#include "platform/result.h"

namespace tamrix {

// Takes the next piece; an error stops whatever feeds the sink and is its
// outcome.
using ByteSink = std::function<Result<void>(std::string_view)>;

}  // namespace tamrix
