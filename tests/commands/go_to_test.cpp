#include "app/commands/go_to.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/select_fixture.h"

namespace tamrix::testing {
namespace {

// Twelve messages: the count has two digits.
std::string Twelve() {
  std::vector<std::string> messages;
  for (int i = 0; i < 12; ++i) {
    messages.push_back(Message("From " + std::to_string(i), "To", "Subj", {std::to_string(i)}));
  }
  return Dump(messages);
}

TEST(GoToTest, TheNumberTypedIsTheMessageShown) {
  struct Case {
    const char* typed;
    std::vector<int> selection;  // none: the full view
    bool moves;
    int32_t position;
  };
  const Case cases[] = {
      {"7", {}, true, 6},
      {"12", {}, true, 11},
      {"0", {}, true, 0},             // below 1: the first
      {"99", {}, true, 11},           // above the count: the last
      {"123", {}, true, 11},          // two digits at most: "12"
      {"a5b", {}, true, 4},           // digits only
      {"", {}, false, 2},             // an empty field changes nothing
      {"3", {}, false, 2},            // already there
      {"7", {1, 4, 8, 10}, true, 2},  // the first of them at 7 or beyond: 8
      {"9", {1, 4, 8, 10}, true, 2},  // message 9 itself
      {"5", {1, 4, 8, 10}, true, 1},
      {"1", {1, 4, 8, 10}, false, 0},  // the first is already shown
      {"12", {1, 4, 8, 10}, true, 3},  // none at 12: the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\", selection of " +
                 std::to_string(c.selection.size()));
    SelectFixture run(Twelve());
    if (c.selection.empty()) {
      run.view.MoveTo(2);
    } else {
      run.Select(c.selection);
    }
    const std::string bar = run.Bar();
    run.keyboard.Type(c.typed);
    run.keyboard.Push(pc::kEnter);
    EXPECT_EQ(GoToCommand(run.Context()), c.moves);
    EXPECT_EQ(run.view.Current(), c.position);
    EXPECT_EQ(run.Bar(), bar) << "the bar is restored";
  }
}

TEST(GoToTest, EscChangesNothing) {
  SelectFixture run(Twelve());
  run.keyboard.Type("9");
  run.keyboard.Push(pc::kEsc);
  EXPECT_FALSE(GoToCommand(run.Context()));
  EXPECT_EQ(run.view.Current(), 0);
}

}  // namespace
}  // namespace tamrix::testing
