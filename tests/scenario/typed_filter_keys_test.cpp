// Alt-F, Alt-T and Alt-J through the browse loop, their Cyrillic letters
// too: the prompt on the status bar, then the selection.
#include <gtest/gtest.h>

#include <string>

#include "scenario/viewer_run.h"
#include "support/screen_probe.h"

namespace tamrix::testing {
namespace {

std::string Three() {
  return Dump({Message("Sysop", "All", "Hello", {"0"}), Message("Ivan", "Olga", "Re: hello", {"1"}),
               Message("Olga Ivanova", "Sysop", "Other", {"2"})});
}

TEST(TypedFilterKeysTest, EachAltKeyPromptsAndSelects) {
  struct Case {
    const char* keys;
    const char* prompt;  // the bar before Enter: the field value offered
    int32_t count;       // of the selection; 0: none, the full view of 3 stays
  };
  const Case cases[] = {
      {"M-f", "From:SYSOP", 1},       {"M-а", "From:SYSOP", 1},
      {"M-t \"olga\"", "To:olga", 1}, {"M-j", "Subj:HELLO", 2},
      {"M-о \"ivan\"", "Subj:ivan", 0},  // no hit: the question, then Esc
  };
  for (const Case& c : cases) {
    ViewerRun prompt(Three());
    prompt.Play(c.keys);
    EXPECT_EQ(prompt.Row(25).substr(0, std::string(c.prompt).size()), c.prompt) << c.keys;
    ViewerRun run(Three());
    run.Play(std::string(c.keys) + " Enter");
    EXPECT_EQ(run.viewMode, c.count > 0 ? ViewMode::Filtered : ViewMode::All) << c.keys;
    EXPECT_EQ(run.count, c.count > 0 ? c.count : 3) << c.keys;
  }
}

}  // namespace
}  // namespace tamrix::testing
