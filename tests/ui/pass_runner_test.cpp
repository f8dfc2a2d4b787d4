#include "ui/pass_runner.h"

#include <gtest/gtest.h>

#include "support/screen_probe.h"
#include "support/virtual_console.h"

namespace tamrix {
namespace {

using testing::AllCells;
using testing::VirtualConsole;

TEST(PassRunner, RunsEveryStepOrStopsAfterTheOneThatSawEsc) {
  struct Case {
    bool esc;
    int steps;  // steps run
  };
  // Esc is seen at the eighth poll, after the eighth step.
  for (const Case c : {Case{false, 20}, Case{true, 8}}) {
    VirtualConsole v;
    if (c.esc) v.keyboard.Push(pc::kEsc);
    const auto before = AllCells(v.screen);
    int steps = 0;
    const bool aborted =
        RunPassOver(v.console, "Searching", 0x1F, 20, [&steps](int index) {
          EXPECT_EQ(index, steps);
          ++steps;
        });
    EXPECT_EQ(aborted, c.esc);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(AllCells(v.screen), before) << "the box is gone";
  }
}

TEST(PassRunner, ThePollStaysTrueOnceEscWasSeen) {
  VirtualConsole v;
  v.keyboard.Push(pc::kEsc);
  std::vector<bool> polls;
  const bool aborted = RunPass(v.console, "Loading", 0x1F, [&polls](const AbortPoll& poll) {
    for (int i = 0; i < 10; ++i) polls.push_back(poll());
  });
  EXPECT_TRUE(aborted);
  EXPECT_EQ(polls, (std::vector<bool>{false, false, false, false, false, false, false, true,
                                      true, true}));
}

}  // namespace
}  // namespace tamrix
