#include "search/parallel_search.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "msgbase/shared_source.h"
#include "platform/usable_cores.h"
#include "search/batch_search.h"

namespace tamrix {
namespace {

constexpr int kMaxThreads = 16;
constexpr auto kPollInterval = std::chrono::milliseconds(2);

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

}  // namespace

int SearchThreads(const MessageList& messages) {
  if (messages.Count() < 2 || messages.At(messages.Count() - 1).startPos <= kParallelSearchBytes) {
    return 1;
  }
  return std::clamp(UsableCores(), 1, kMaxThreads);
}

int SearchMessages(MessageList& messages, MessageFile& file, std::string_view pattern,
                   const SkipTable& skipTable, const AbortPoll& poll, int threads) {
  const BatchSearch search(pattern, skipTable);
  if (threads <= 1 || messages.Count() < 2) {
    return search.Scan(messages, 0, messages.Count(), file, [&poll] { return poll && poll(); });
  }
  const std::vector<int> starts = RunStarts(messages, threads);
  const size_t runs = starts.size() - 1;
  std::atomic<bool> stop{false};
  std::atomic<int> hits{0};
  std::mutex mutex;
  std::condition_variable finished;
  size_t done = 0;
  std::vector<std::thread> workers;
  workers.reserve(runs);
  for (size_t r = 0; r < runs; ++r) {
    workers.emplace_back([&, r] {
      MessageFile own;
      own.Open(std::make_unique<SharedSource>(file));
      const std::function<bool()> stopped = [&stop] { return stop.load(std::memory_order_relaxed); };
      hits += search.Scan(messages, starts[r], starts[r + 1], own, stopped);
      const std::lock_guard<std::mutex> lock(mutex);
      ++done;
      finished.notify_one();
    });
  }
  {
    std::unique_lock<std::mutex> lock(mutex);
    while (done < runs) {
      if (finished.wait_for(lock, kPollInterval, [&] { return done == runs; })) break;
      lock.unlock();
      if (!stop && poll && poll()) stop = true;
      lock.lock();
    }
  }
  for (std::thread& worker : workers) worker.join();
  return hits;
}

}  // namespace tamrix
