#include "msgbase/reply_parent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msgbase/join_lines.h"
#include "msgbase/loader.h"
#include "msgbase/parallel_load.h"
#include "support/temp_dir.h"

namespace tamrix {
namespace {

using fixtures::JoinLines;
using testing::TempDir;

const std::string kSep = "\x0C\xC4";

// A message whose body opens with the kludge lines given.
std::vector<std::string> Message(const std::string& subject, const std::vector<std::string>& kludges) {
  std::vector<std::string> lines = {kSep + " msg", "From:   A", "To:     B", "Subj:   " + subject,
                                    "date"};
  for (const std::string& kludge : kludges) lines.push_back("\x01" + kludge);
  lines.push_back("text");
  lines.push_back("");
  return lines;
}

struct Dump {
  explicit Dump(const std::vector<std::vector<std::string>>& messageLines) {
    std::vector<std::string> lines = {"lead"};
    for (const auto& message : messageLines) lines.insert(lines.end(), message.begin(), message.end());
    EXPECT_TRUE(file.Open(dir.Write("replies.msg", JoinLines(lines))));
  }
  TempDir dir;
  MessageFile file;
};

// Message k answers the message at answered[k] (-1: none), whether the dump
// is loaded in one scan or in parts.
void ExpectAnswered(const std::vector<std::vector<std::string>>& messageLines,
                    const std::vector<int32_t>& answered) {
  Dump dump(messageLines);
  for (const bool inParts : {false, true}) {
    SCOPED_TRACE(inParts ? "in parts" : "one scan");
    MessageList messages;
    const Settings settings;
    ASSERT_FALSE(inParts ? LoadInParts(dump.file, settings, messages, {}, 3, 64)
                         : LoadMessages(dump.file, settings, messages, {}));
    ASSERT_EQ(messages.Count(), static_cast<int>(answered.size()));
    for (int32_t k = 0; k < messages.Count(); ++k) {
      EXPECT_EQ(RepliedMessage(messages, dump.file, k), answered[static_cast<size_t>(k)]) << k;
    }
  }
}

TEST(ReplyParentTest, FollowsReplyToTheMessageWithThatMsgId) {
  ExpectAnswered({Message("a", {"MSGID: 2:5020/1 0001", "PID: x"}),
                  Message("b", {"PID: y", "MSGID: 2:5020/2 0002", "REPLY:   2:5020/1 0001  "}),
                  Message("c", {"MSGID: 2:5020/3 0003", "REPLY: 2:5020/2 0002"}),
                  Message("d", {"MSGID: 2:5020/4 0004", "REPLY: 2:5020/1 0001"})},
                 {-1, 0, 1, 0});
}

TEST(ReplyParentTest, WholeValueMustMatch) {
  // A missing parent, a value that only begins like a MSGID, a kludge
  // after the body's first text line (not read), one in another letter
  // case, a REPLY with an empty value.
  ExpectAnswered({Message("a", {"MSGID: 2:5020/1 0001"}),
                  Message("b", {"MSGID: 2:5020/2 0002", "REPLY: 2:5020/9 0009"}),
                  Message("c", {"REPLY: 2:5020/1"}),
                  Message("d", {"reply: 2:5020/1 0001"}),
                  Message("e", {"REPLY:"}),
                  {kSep + " msg", "From:   A", "To:     B", "Subj:   f", "date", "text",
                   "\x01REPLY: 2:5020/1 0001", ""}},
                 {-1, -1, -1, -1, -1, -1});
}

TEST(ReplyParentTest, TheFirstOfTwoEqualMsgIdsWinsAndCyclesAreFollowed) {
  ExpectAnswered({Message("a", {"MSGID: 1:1/1 1", "REPLY: 1:1/2 2"}),
                  Message("b", {"MSGID: 1:1/2 2", "REPLY: 1:1/1 1"}),
                  Message("c", {"MSGID: 1:1/2 2", "REPLY: 1:1/3 3"}),
                  Message("d", {"MSGID: 1:1/3 3", "REPLY: 1:1/3 3"})},
                 {1, 0, 3, -1});
}

}  // namespace
}  // namespace tamrix
