// Indexing a large file on several threads: each scans a part of the file
// for its messages, and the parts are joined in file order into the index
// the scan of the whole file gives.
#pragma once

#include "msgbase/message_file.h"
#include "msgbase/message_list.h"
#include "msgbase/settings.h"
#include "platform/abort_poll.h"
#include "platform/worker_group.h"

namespace tamrix {

// Files larger than this are indexed in parts.
inline constexpr int64_t kParallelLoadBytes = 64 << 20;

// LoadMessages with the scan split into parts (at most parts, at least
// 2 MB each unless given smaller by a test) on as many threads. The
// calling thread joins the parts in file order, each as soon as its scan
// is done, numbering their subjects the whole file's way as they come, then
// links the threads (on threads again); it polls about every millisecond
// while it waits for the threads (a poll that reports an abort stops the
// scans). The threads come from starter: when it gives fewer, those that
// start (or the calling thread) do all the work. The same entries, links
// and outcome as LoadMessages; what a thread throws is thrown here.
bool LoadInParts(MessageFile& file, const Settings& settings, MessageList& messages,
                 const AbortPoll& poll, int parts, int64_t minimumPartBytes = 2 << 20,
                 const ThreadStarter& starter = StartThread);

}  // namespace tamrix
