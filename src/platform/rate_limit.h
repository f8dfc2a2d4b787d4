// Lets a costly check (a system call) through at most once per interval,
// judged by the monotonic clock, which the C library reads without a
// system call.
#pragma once

#include <chrono>

namespace tamrix {

class RateLimit {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RateLimit(Clock::duration interval) : interval_(interval) {}

  // True, and the interval starts again, when the check is due at now: the
  // first time, after Reset, or once the interval has passed since the
  // last time it was due.
  bool Due(Clock::time_point now) {
    if (due_ || now - last_ >= interval_) {
      due_ = false;
      last_ = now;
      return true;
    }
    return false;
  }
  bool Due() { return Due(Clock::now()); }
  // Makes the next check due at once.
  void Reset() { due_ = true; }

 private:
  Clock::duration interval_;
  Clock::time_point last_{};
  bool due_ = true;
};

}  // namespace tamrix
