// A dump of more messages than 16-bit counts hold: every one is indexed,
// and its last message is reached, found, listed and saved.
#include <gtest/gtest.h>

#include <cstdlib>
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

TEST(ManyMessagesTest, AMillionMessagesToTheLast) {
  constexpr int kMillion = 1000000;
  std::string dump = "lead\r\n";
  dump.reserve(static_cast<size_t>(kMillion) * 24);
  for (int i = 0; i < kMillion; ++i) dump += "\x0C\xC4\r\nF\r\nT\r\nS\r\nd\r\nb\r\n\r\n";
  ViewerRun run(dump);
  run.Play("C-End");
  EXPECT_EQ(run.count, kMillion);
  EXPECT_EQ(run.current, kMillion - 1);
  EXPECT_EQ(Status(run).substr(0, 43), "View All - 1000000 of 1000000 (0 left)     ");
}

// A message that starts beyond 4 GB of a sparse file, linked to the first
// one across the hole. Reading the hole takes the kernel several seconds.
TEST(ManyMessagesTest, MessagesBeyondFourGigabytes) {
  if (std::getenv("TAMRIX_LONG_TESTS") == nullptr) GTEST_SKIP() << "set TAMRIX_LONG_TESTS=1";
  ViewerRun run(Dump({Message("Near", "A", "huge", {"body"})}));
  {
    std::ofstream out(run.path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(int64_t{4500} * 1000 * 1000);
    out << "\r\n" << Message("Far", "Away", "Re: huge", {"far text", "", ""});
  }
  run.Play("C-End");
  EXPECT_EQ(run.count, 2);
  EXPECT_EQ(run.Row(2).substr(0, 12), "From:   Far ");
  EXPECT_EQ(run.Row(6).substr(0, 9), "far text ");
  EXPECT_EQ(run.Row(5).substr(0, 18),
            "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80\xE2\x97\x84");
}

}  // namespace
}  // namespace tamrix::testing
