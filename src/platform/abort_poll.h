// How a pass over all messages learns that the user stopped it: it calls
// the poll once after each message, and stops once the poll returns true
// (RunPass hands out a ProgressBox's Poll as one).
#pragma once

#include <functional>

namespace tamrix {

using AbortPoll = std::function<bool()>;

}  // namespace tamrix
