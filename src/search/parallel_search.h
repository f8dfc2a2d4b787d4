// The text search over every message, on several threads for a large
// file: each thread scans a contiguous run of messages (BatchSearch) with a
// file of its own over the same bytes, while the calling thread polls for
// an abort. Each thread sets the flags of its own messages only, so the
// hits stand in file order as a single thread leaves them.
#pragma once

#include <cstdint>
#include <string_view>

#include "msgbase/message_file.h"
#include "msgbase/message_list.h"
#include "platform/abort_poll.h"
#include "platform/worker_group.h"
#include "search/find_folded.h"
#include "search/message_search.h"

namespace tamrix {

// Files up to this size are searched on the calling thread alone.
inline constexpr int64_t kParallelSearchBytes = 64 * 1024 * 1024;

// The number of threads to search messages with: one for a file of at
// most kParallelSearchBytes, otherwise one per processor the process may
// use (at most 16).
int SearchThreads(const MessageList& messages);

// Sets or clears every message's HitFlag as MessageSearch::Scan does, on
// threads threads (the messages split into runs of about equal bytes), and
// returns the number of hits. On a single thread poll is asked after each
// message and bytePoll after each chunk read within a message that spans
// chunks; while threads run poll is asked about every millisecond. Once
// one returns true every thread stops within one message or chunk read,
// and the flags are left partly set. The threads come from starter; when it gives fewer,
// those that start (or the calling thread) search every run. pattern must
// suit BatchSearch.
int SearchMessages(MessageList& messages, MessageFile& file, std::string_view pattern,
                   const SkipTable& skipTable, const AbortPoll& poll, const AbortPoll& bytePoll,
                   int threads, const ThreadStarter& starter = StartThread,
                   KludgeLines kludges = KludgeLines::Searched);

}  // namespace tamrix
