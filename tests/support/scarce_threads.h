// A system that runs out of threads, for tests of the workers.
#pragma once

#include <atomic>
#include <cerrno>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/worker_group.h"

namespace tamrix::testing {

// Starts the first threads threads asked of it (and of its copies), then
// fails as a system that has no more does.
inline ThreadStarter ThreadsUpTo(int threads) {
  auto left = std::make_shared<std::atomic<int>>(threads);
  return [left](std::function<void()> body) {
    if (left->fetch_sub(1) <= 0) throw std::system_error(EAGAIN, std::generic_category());
    return std::jthread(std::move(body));
  };
}

}  // namespace tamrix::testing
