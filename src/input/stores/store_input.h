// A message store made into the dump the viewer reads (see
// store_rendering.h): its files opened and its messages rendered, in the
// store's own order, after one lead line that names it.
#pragma once

#include <string>

#include "input/byte_sink.h"
#include "input/stores/store_detector.h"
#include "platform/abort_poll.h"
#include "platform/result.h"

namespace tamrix {

struct RenderedStore {
  bool aborted = false;  // the poll asked to stop
  std::string damage;    // empty unless part of the store could not be read
};

// Renders store into sink, polling as StoreRendering does. An error when
// its main file cannot be opened, the sink fails, or a bundle cannot be
// read as an archive or holds no packet.
Result<RenderedStore> RenderStore(const FoundStore& store, const ByteSink& sink,
                                  const AbortPoll& poll);

}  // namespace tamrix
