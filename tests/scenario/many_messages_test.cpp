// A dump of more messages than 16-bit counts hold: every one is indexed,
// and its last message is reached, found, listed and saved.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "scenario/viewer_run.h"

namespace tamrix::testing {
namespace {

constexpr int kMessages = 40000;

std::string ManyMessages() {
  std::vector<std::string> messages;
  messages.reserve(kMessages);
  for (int i = 0; i < kMessages - 1; ++i) {
    messages.push_back(Message("A", "B", "Topic " + std::to_string(i % 97), {"text"}));
  }
  messages.push_back(Message("Last", "Reader", "The end", {"a zebra at last", "", "end"}));
  return Dump(messages);
}

std::string Status(const ViewerRun& run) { return run.Row(25).substr(0, 60); }

TEST(ManyMessagesTest, TheLastMessageIsReachedFoundListedAndSaved) {
  const std::string dump = ManyMessages();
  {
    ViewerRun run(dump);
    run.Play("C-End");
    EXPECT_EQ(run.current, kMessages - 1);
    EXPECT_EQ(run.count, kMessages);
    EXPECT_EQ(run.Row(2).substr(0, 13), "From:   Last ");
    EXPECT_EQ(Status(run).substr(0, 37), "View All - 40000 of 40000 (0 left)   ");
  }
  {
    ViewerRun run(dump);
    run.Play("S \"zebra\" Enter");
    EXPECT_EQ(run.count, 1);
    EXPECT_EQ(Status(run).substr(0, 34), "View searched - 1 of 1 (0 left)   ");
    EXPECT_EQ(run.Row(2).substr(0, 13), "From:   Last ");
  }
  {
    // Keys typed after L would be read by the "Building" box: none follow.
    ViewerRun run(dump);
    run.Play("C-End L");
    EXPECT_EQ(run.Row(24).substr(0, 58),
              "  Last                   \xE2\x94\x82Reader              \xE2\x94\x82The end");
    EXPECT_EQ(run.current, kMessages - 1);
  }
  {
    ViewerRun run(dump);
    const std::string saved = run.folder.Path("saved.txt");
    run.Play("C-End W \"" + saved + "\" Enter");
    std::ifstream in(saved, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The last message of the file: all its lines but the file's last.
    const std::string last = Message("Last", "Reader", "The end", {"a zebra at last", "", "end"});
    EXPECT_EQ(text.str(), last.substr(0, last.rfind("\r\n", last.size() - 3) + 2));
  }
}

}  // namespace
}  // namespace tamrix::testing
