// How a pass over all messages asks whether the user aborted it: called
// once per message, it returns true once Esc was seen (the caller wraps a
// ProgressBox's Poll in it).
#pragma once

#include <functional>

namespace tamrix {

using AbortPoll = std::function<bool()>;

}  // namespace tamrix
