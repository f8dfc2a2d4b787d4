#include "platform/worker_group.h"

#include <pthread.h>

#include <algorithm>
#include <new>
#include <system_error>
#include <utility>

namespace tamrix {

namespace {

// The workers' code keeps little on the stack; the system's default of a
// stack as large as the main thread's (8 MB, mostly) would take that much
// address space a thread, and under a limit of it (ulimit -v) leave none
// for the workers' buffers.
constexpr size_t kWorkerStackBytes = 1 << 20;

// Makes every thread started from now on have a stack of that size
// (std::jthread takes no attributes of its own).
bool SetWorkerStacks() {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  const bool set = pthread_attr_setstacksize(&attributes, kWorkerStackBytes) == 0 &&
                   pthread_setattr_default_np(&attributes) == 0;
  pthread_attr_destroy(&attributes);
  return set;
}

}  // namespace

std::jthread StartThread(std::function<void()> body) {
  static const bool kStacksSet = SetWorkerStacks();
  static_cast<void>(kStacksSet);
  return std::jthread(std::move(body));
}

WorkerGroup::WorkerGroup(ThreadStarter starter) : starter_(std::move(starter)) {}

WorkerGroup::~WorkerGroup() {
  Stop();
  threads_.clear();  // joins
}

int WorkerGroup::Start(int count, const Work& work) {
  int started = 0;
  try {
    threads_.reserve(threads_.size() + static_cast<size_t>(std::max(count, 0)));
    for (; started < count; ++started) {
      Publish([this] { ++running_; });
      try {
        threads_.push_back(starter_([this, work] { RunWorker(work); }));
      } catch (...) {
        Publish([this] { --running_; });
        throw;
      }
    }
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  return started;
}

void WorkerGroup::RunHere(const Work& work, const AbortPoll& poll) {
  work([this, &poll] { return PollWhenDue(poll) || Stopping(); });
}

void WorkerGroup::Spread(int count, const Work& work, const AbortPoll& poll) {
  if (count > 0 && Start(count, work) == 0) RunHere(work, poll);
}

void WorkerGroup::RunWorker(const Work& work) {
  try {
    work([this] { return Stopping(); });
  } catch (...) {
    Publish([this] {
      if (!error_) error_ = std::current_exception();
      stop_ = true;
    });
  }
  Publish([this] { --running_; });
}

void WorkerGroup::Publish(const std::function<void()>& change) {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    change();
  }
  changed_.notify_all();
}

void WorkerGroup::Stop() {
  Publish([this] { stop_ = true; });
}

bool WorkerGroup::PollWhenDue(const AbortPoll& poll) {
  if (!poll || aborted_ || Clock::now() - polled_ < kPollInterval) return false;
  polled_ = Clock::now();
  aborted_ = poll();
  if (aborted_) Stop();
  return aborted_;
}

bool WorkerGroup::WaitUntil(const std::function<bool()>& ready) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return ready() || Stopping(); });
  return ready();
}

bool WorkerGroup::Await(const std::function<bool()>& ready, const AbortPoll& poll) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (Stopping()) return false;
    // The poll comes before ready(), so that work which ends before the
    // first wait still meets an abort already asked for.
    if (poll) {
      lock.unlock();
      const bool aborted = PollWhenDue(poll);
      lock.lock();
      if (aborted) return false;
    }
    if (ready()) return true;
    if (poll) {
      changed_.wait_until(lock, polled_ + kPollInterval);
    } else {
      changed_.wait(lock);
    }
  }
}

bool WorkerGroup::Finish(const AbortPoll& poll) {
  if (!aborted_) Await([this] { return running_ == 0; }, poll);
  Join();
  return !aborted_;
}

void WorkerGroup::Join() {
  for (std::jthread& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
  threads_.clear();
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

}  // namespace tamrix
