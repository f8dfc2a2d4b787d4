// Worker threads for one job beside the calling thread. They share a stop
// flag and one lock with it, hand over their progress under that lock, and
// are stopped and joined when the group goes. The calling thread waits for
// them with one wait that polls for an abort about once a millisecond, so
// that it keeps a progress box alive meanwhile.
//
// A thread that the system cannot give is no error: the work runs on the
// threads that did start, or on the calling thread when none did. What a
// worker throws (std::bad_alloc, say) stops the group and is thrown again
// on the calling thread once every worker has returned.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/abort_poll.h"

namespace tamrix {

// Starts a thread that runs body; throws std::system_error (or
// std::bad_alloc) when the system gives no thread, as std::jthread does.
using ThreadStarter = std::function<std::jthread(std::function<void()> body)>;

// The system's threads.
std::jthread StartThread(std::function<void()> body);

class WorkerGroup {
 public:
  // A worker's work, handed the check that it asks between its steps.
  using Work = std::function<void(const AbortPoll& stopped)>;
  static constexpr std::chrono::milliseconds kPollInterval{1};

  explicit WorkerGroup(ThreadStarter starter = StartThread);
  WorkerGroup(const WorkerGroup&) = delete;
  WorkerGroup& operator=(const WorkerGroup&) = delete;
  // Stops the workers and joins them.
  ~WorkerGroup();

  // Starts up to count workers that each run work; the number started,
  // fewer (none, maybe) when the system gives no more threads.
  int Start(int count, const Work& work);
  // Runs work on the calling thread; its stop check then also asks poll
  // about once per interval, and a poll that returns true stops the group.
  void RunHere(const Work& work, const AbortPoll& poll);
  // Start, or RunHere when no thread started.
  void Spread(int count, const Work& work, const AbortPoll& poll);

  // Makes change under the group's lock and wakes every wait.
  void Publish(const std::function<void()>& change);
  void Stop();
  bool Stopping() const { return stop_.load(std::memory_order_relaxed); }
  // Whether a poll reported an abort.
  bool Aborted() const { return aborted_; }

  // For a worker: waits until ready() holds (true), or the group stops
  // first (false). ready is asked under the lock.
  bool WaitUntil(const std::function<bool()>& ready);
  // For the calling thread: waits until ready() holds (true), polling
  // about once per interval (at once, the first time), the lock released;
  // false once a poll reports an abort (which stops the group) or the
  // group stops. ready is asked under the lock.
  bool Await(const std::function<bool()>& ready, const AbortPoll& poll);
  // Waits until every worker has returned, polling until a poll reports
  // an abort (which stops them), then joins them (see Join). Whether no
  // poll reported an abort.
  bool Finish(const AbortPoll& poll);
  // Joins every worker, then throws again what a worker threw first.
  void Join();

 private:
  using Clock = std::chrono::steady_clock;

  void RunWorker(const Work& work);
  // Polls when an interval has passed since the last poll; whether the
  // poll reported an abort (the group is stopped then).
  bool PollWhenDue(const AbortPoll& poll);

  ThreadStarter starter_;
  std::vector<std::jthread> threads_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::atomic<bool> stop_{false};
  int running_ = 0;           // workers started that have not returned (under mutex_)
  std::exception_ptr error_;  // what a worker threw first (under mutex_)
  // The calling thread's own.
  bool aborted_ = false;
  Clock::time_point polled_{};  // the first poll is due at once
};

}  // namespace tamrix
