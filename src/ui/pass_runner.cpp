#include "ui/pass_runner.h"

#include "ui/progress_box.h"

namespace tamrix {

bool RunPass(Console& console, std::string_view caption, uint8_t attr,
             const std::function<void(const AbortPoll& poll)>& pass) {
  ProgressBox box(console, caption, attr);
  pass([&box] { return box.Poll(); });
  return box.Aborted();
}

bool RunPassOver(Console& console, std::string_view caption, uint8_t attr, int count,
                 const std::function<void(int index)>& step) {
  return RunPass(console, caption, attr, [count, &step](const AbortPoll& poll) {
    for (int i = 0; i < count; ++i) {
      step(i);
      if (poll()) return;
    }
  });
}

}  // namespace tamrix
