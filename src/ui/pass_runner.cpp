/*
 * Runs long work under a progress box and reports whether the user stopped it. The pass gets a
 * poll function and must return soon after it gives true; the result comes from the box, not from
 * the pass.
 */
#include "ui/pass_runner.h"

#include "ui/progress_box.h"

namespace tamrix {

bool RunPass(Console& console, std::string_view caption, uint8_t attr,
             const std::function<void(const AbortPoll& poll)>& pass,
             const ProgressBox::AmountSource& amount) {
  ProgressBox box(console, caption, attr, amount);
  pass([&box] { return box.Poll(); });
  return box.Aborted();
}

bool RunChunkedPass(Console& console, std::string_view caption, uint8_t attr,
                    const std::function<void(const AbortPoll& poll, const AbortPoll& bytePoll)>& pass) {
  ProgressBox box(console, caption, attr);
  pass([&box] { return box.Poll(); }, [&box] { return box.PollBytes(); });
  return box.Aborted();
}

bool RunPassOver(Console& console, std::string_view caption, uint8_t attr, int count,
                 const std::function<void(int index)>& step) {
  return RunPass(console, caption, attr, [count, &step](const AbortPoll& poll) {
    for (int i = 0; i < count; ++i) {
      step(i);
      // Polled after the step, so an abort leaves item i finished.
      if (poll()) return;
    }
  });
}

bool RunPassIfLong(Console& console, std::string_view caption, uint8_t attr,
                   std::chrono::milliseconds quietFor,
                   const std::function<bool(const AbortPoll& poll)>& pass) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + quietFor;
  // The first try runs without a box, and its poll gives true once the deadline has passed. A pass
  // that returns true is then run again from its beginning under the box, so it must bear being
  // restarted.
  if (pass([deadline] { return Clock::now() >= deadline; })) return false;
  return RunPass(console, caption, attr, [&pass](const AbortPoll& poll) { pass(poll); });
}

}  // namespace tamrix
