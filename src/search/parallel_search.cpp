#include "search/parallel_search.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <vector>

#include "msgbase/shared_source.h"
#include "platform/usable_cores.h"
#include "search/batch_search.h"

namespace tamrix {
namespace {

constexpr int kMaxThreads = 16;

// The first message of each of count runs of about equal bytes, and the
// message count at the end.
std::vector<int> RunStarts(const MessageList& messages, int count) {
  const int total = messages.Count();
  const int64_t first = messages.At(0).startPos;
  const int64_t bytes = messages.At(total - 1).startPos - first;
  std::vector<int> starts{0};
  int m = 0;
  for (int k = 1; k < count; ++k) {
    const int64_t target = first + bytes / count * k;
    while (m < total && messages.At(m).startPos < target) ++m;
    if (m > starts.back() && m < total) starts.push_back(m);
  }
  starts.push_back(total);
  return starts;
}

// The search on threads threads, each run of messages taken by the next
// worker free, with a file of its own.
int SearchOnThreads(const BatchSearch& search, MessageList& messages, MessageFile& file,
                    const AbortPoll& poll, int threads, const ThreadStarter& starter) {
  const std::vector<int> starts = RunStarts(messages, threads);
  const size_t runs = starts.size() - 1;
  std::atomic<size_t> next{0};
  std::atomic<int> hits{0};
  const WorkerGroup::Work work = [&](const AbortPoll& stopped) {
    MessageFile own;
    own.Open(std::make_unique<SharedSource>(file));
    for (size_t r = next++; r < runs && !stopped(); r = next++) {
      hits += search.Scan(messages, starts[r], starts[r + 1], own, stopped, stopped);
    }
  };
  WorkerGroup workers(starter);
  workers.Spread(static_cast<int>(runs), work, poll);
  workers.Finish(poll);
  return hits;
}

}  // namespace

int SearchThreads(const MessageList& messages) {
  if (messages.Count() < 2 || messages.At(messages.Count() - 1).startPos <= kParallelSearchBytes) {
    return 1;
  }
  return std::clamp(UsableCores(), 1, kMaxThreads);
}

int SearchMessages(MessageList& messages, MessageFile& file, std::string_view pattern,
                   const SkipTable& skipTable, const AbortPoll& poll, const AbortPoll& bytePoll,
                   int threads, const ThreadStarter& starter, KludgeLines kludges) {
  const BatchSearch search(pattern, skipTable, kludges);
  if (threads > 1 && messages.Count() >= 2) {
    try {
      return SearchOnThreads(search, messages, file, poll, threads, starter);
    } catch (const std::bad_alloc&) {
      // The threads' files took more memory than the system gives; the
      // calling thread's search needs none of its own.
    }
  }
  return search.Scan(messages, 0, messages.Count(), file, [&poll] { return poll && poll(); },
                     [&bytePoll] { return bytePoll && bytePoll(); });
}

}  // namespace tamrix
