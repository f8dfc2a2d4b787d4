/*
 * Runs real threads through a worker group and checks who does the work and how it ends. The tests
 * cover too few threads, a worker that throws, an abort reported by the poll, a hand-over under
 * the group's lock and a group destroyed while its workers wait. Conditions that never come true
 * are used on purpose, so that only the stop being tested can release a worker.
 */
#include "platform/worker_group.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <set>
#include <thread>
#include <vector>

#include "support/scarce_threads.h"

namespace tamrix {
namespace {

using testing::ThreadsUpTo;

TEST(WorkerGroupTest, EveryTaskIsDoneOnceOnTheThreadsThatStartOrOnTheCallingThread) {
  constexpr size_t kTasks = 300;
  constexpr int kWanted = 6;
  for (const int given : {0, 1, 3, 10}) {
    SCOPED_TRACE(given);
    std::vector<int> done(kTasks, 0);
    std::vector<std::thread::id> doneBy(kTasks);
    std::atomic<size_t> next{0};
    const WorkerGroup::Work work = [&](const AbortPoll& stopped) {
      // The shared counter gives each index to one thread only, so the plain vectors need no lock
      // while the work runs. They are read after Finish.
      for (size_t task = next++; task < kTasks && !stopped(); task = next++) {
        ++done[task];
        doneBy[task] = std::this_thread::get_id();
      }
    };
    WorkerGroup workers(ThreadsUpTo(given));
    workers.Spread(kWanted, work, [] { return false; });
    EXPECT_TRUE(workers.Finish([] { return false; }));
    EXPECT_EQ(done, std::vector<int>(kTasks, 1));
    const std::set<std::thread::id> threads(doneBy.begin(), doneBy.end());
    if (given == 0) {
      EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
    } else {
      EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
      EXPECT_LE(threads.size(), static_cast<size_t>(std::min(given, kWanted)));
    }
  }
  WorkerGroup workers(ThreadsUpTo(2));
  // The limit holds across calls: of five wanted two start, and the next call gets none.
  EXPECT_EQ(workers.Start(5, [](const AbortPoll&) {}), 2);
  EXPECT_EQ(workers.Start(1, [](const AbortPoll&) {}), 0);
}

TEST(WorkerGroupTest, AWorkerThatThrowsStopsTheOthersAndTheCallingThreadGetsWhatItThrew) {
  WorkerGroup workers;
  std::atomic<int> turn{0};
  std::atomic<int> gaveUp{0};
  workers.Start(3, [&](const AbortPoll&) {
    // Just one worker draws turn 0 and throws. The other two can leave their wait only by being
    // stopped, hence the count of 2.
    if (turn++ == 0) throw std::bad_alloc();
    if (!workers.WaitUntil([] { return false; })) ++gaveUp;
  });
  EXPECT_FALSE(workers.Await([] { return false; }, nullptr));
  EXPECT_THROW(workers.Finish(nullptr), std::bad_alloc);
  EXPECT_EQ(gaveUp, 2);
}

TEST(WorkerGroupTest, APollThatReportsAnAbortStopsTheWorkersAndIsAskedNoMore) {
  for (const int given : {0, 2}) {
    SCOPED_TRACE(given);
    int polls = 0;
    // The third call reports the abort. A count still at 3 after Finish shows that the poll was
    // not asked again.
    const AbortPoll poll = [&polls] { return ++polls == 3; };
    std::atomic<int> returned{0};
    WorkerGroup workers(ThreadsUpTo(given));
    workers.Spread(
        2,
        [&](const AbortPoll& stopped) {
          while (!stopped()) std::this_thread::yield();
          ++returned;
        },
        poll);
    EXPECT_FALSE(workers.Finish(poll));
    EXPECT_TRUE(workers.Aborted());
    EXPECT_EQ(polls, 3);
    // With no threads the calling thread runs the work once itself; otherwise both workers return.
    EXPECT_EQ(returned, given == 0 ? 1 : 2);
  }
}

// The worker hands over only once the calling thread has polled: the wait
// polls while it waits, and sees what is handed over.
TEST(WorkerGroupTest, TheCallingThreadPollsWhileItWaitsForWhatAWorkerHandsOver) {
  WorkerGroup workers;
  bool polled = false;      // under the group's lock
  bool handedOver = false;  // the same
  workers.Start(1, [&](const AbortPoll&) {
    if (workers.WaitUntil([&] { return polled; })) workers.Publish([&] { handedOver = true; });
  });
  const AbortPoll poll = [&] {
    workers.Publish([&] { polled = true; });
    return false;
  };
  EXPECT_TRUE(workers.Await([&] { return handedOver; }, poll));
  EXPECT_TRUE(workers.Finish(nullptr));
}

TEST(WorkerGroupTest, AGroupThatGoesStopsAndJoinsItsWorkers) {
  // Declared outside the block so that it outlives the workers, which still count up while the
  // group is destroyed. No Finish is called, so the destructor has to end the waits.
  std::atomic<int> returned{0};
  {
    WorkerGroup workers;
    workers.Start(3, [&](const AbortPoll&) {
      workers.WaitUntil([] { return false; });
      ++returned;
    });
  }
  EXPECT_EQ(returned, 3);
}

}  // namespace
}  // namespace tamrix
