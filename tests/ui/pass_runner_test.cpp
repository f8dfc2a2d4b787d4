/*
 * Runs passes of work that Esc can stop, and checks the steps run, the result and that the screen
 * is restored. RunPassOver calls a step by index, while RunPass hands the work a poll to call
 * itself. RunPassIfLong first runs the work without a box, and calls it again under one if the
 * quiet time ran out. These functions return true for an abort, whereas the work given to
 * RunPassIfLong returns false when its poll told it to stop.
 */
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
          // The index counts from 0 and so equals the number of steps already finished; an abort
          // after 8 steps means that the last index was 7.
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
    // The eighth poll takes the only Esc, so the ninth and tenth are true because the answer is
    // remembered. Work with nested loops can therefore poll again after leaving the inner one.
    for (int i = 0; i < 10; ++i) polls.push_back(poll());
  });
  EXPECT_TRUE(aborted);
  EXPECT_EQ(polls, (std::vector<bool>{false, false, false, false, false, false, false, true,
                                      true, true}));
}

TEST(PassRunner, APassThatFinishesQuietlyShowsNoBoxAndLeavesTheKeys) {
  VirtualConsole v;
  v.keyboard.Push(pc::kEsc);
  const auto before = AllCells(v.screen);
  int runs = 0;
  const bool aborted = RunPassIfLong(v.console, "Reading", 0x1F, std::chrono::seconds(60),
                                     [&](const AbortPoll& poll) {
                                       ++runs;
                                       // Twenty polls are more than the eight after which a box
                                       // looks at the keyboard, so the waiting Esc would stop the
                                       // pass if the quiet run read keys.
                                       for (int i = 0; i < 20; ++i) {
                                         if (poll()) return false;
                                       }
                                       EXPECT_EQ(AllCells(v.screen), before);
                                       return true;
                                     });
  EXPECT_FALSE(aborted);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(v.keyboard.Exhausted()) << "the Esc is left for the next reader";
}

TEST(PassRunner, ALongPassCarriesOnUnderTheBoxWhereEscStopsIt) {
  for (const bool esc : {false, true}) {
    SCOPED_TRACE(esc ? "Esc" : "no key");
    VirtualConsole v;
    if (esc) v.keyboard.Push(pc::kEsc);
    const auto before = AllCells(v.screen);
    // Kept outside the lambda, so that the second call carries on after the steps of the first
    // instead of starting over.
    int steps = 0;
    std::vector<bool> boxShown;
    // No quiet time: the first poll ends the quiet run after one step.
    const bool aborted = RunPassIfLong(v.console, "Reading", 0x1F, std::chrono::milliseconds(0),
                                       [&](const AbortPoll& poll) {
                                         boxShown.push_back(AllCells(v.screen) != before);
                                         while (steps < 20) {
                                           ++steps;
                                           // No poll follows the last step, so a pass that has
                                           // finished its work cannot be reported as stopped.
                                           if (steps < 20 && poll()) return false;
                                         }
                                         return true;
                                       });
    EXPECT_EQ(aborted, esc);
    EXPECT_EQ(boxShown, (std::vector<bool>{false, true}));
    // The quiet run does step 1, and the box's eight polls follow steps 2 to 9, which gives 9 with
    // Esc.
    EXPECT_EQ(steps, esc ? 9 : 20) << "Esc is seen at the box's eighth poll";
    EXPECT_EQ(AllCells(v.screen), before) << "the box is gone";
  }
}

}  // namespace
}  // namespace tamrix
