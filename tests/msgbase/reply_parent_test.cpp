/*
 * Checks which message RepliedMessage finds as the one a message answers, by matching its REPLY
 * value with the MSGID of another. The tests build small dumps from kludge lines and hand them to
 * ExpectAnswered, which loads each dump twice, in one scan and in parts, and asks for the parent
 * of every message. Both loads must give the same answers, so a difference in the reply keys they
 * gather shows up here.
 */
#include "msgbase/reply_parent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msgbase/loader.h"
#include "msgbase/parallel_load.h"
#include "msgbase/reply_dump.h"

namespace tamrix {
namespace {

using fixtures::KludgedMessage;
using fixtures::kReplySep;
using fixtures::ReplyDump;

// Message k answers the message at answered[k] (-1: none), whether the dump
// is loaded in one scan or in parts.
void ExpectAnswered(const std::vector<std::vector<std::string>>& messageLines,
                    const std::vector<int32_t>& answered) {
  ReplyDump dump(messageLines);
  // The trace tells which of the two loads a failure belongs to.
  for (const bool inParts : {false, true}) {
    SCOPED_TRACE(inParts ? "in parts" : "one scan");
    MessageList messages;
    const Settings settings;
    // Both loaders return true when aborted. The part size of 64 bytes is tiny so that dumps of a
    // few short messages can be split too.
    ASSERT_FALSE(inParts ? LoadInParts(dump.file, settings, messages, {}, 3, 64)
                         : LoadMessages(dump.file, settings, messages, {}));
    // Has to stop the check on a mismatch, since the loop below indexes answered by message
    // number.
    ASSERT_EQ(messages.Count(), static_cast<int>(answered.size()));
    for (int32_t k = 0; k < messages.Count(); ++k) {
      EXPECT_EQ(RepliedMessage(messages, dump.file, k), answered[static_cast<size_t>(k)]) << k;
    }
  }
}

// The REPLY of b has extra blanks before and after its value and still matches a; a itself has no
// REPLY, hence -1.
TEST(ReplyParentTest, FollowsReplyToTheMessageWithThatMsgId) {
  ExpectAnswered({KludgedMessage("a", {"MSGID: 2:5020/1 0001", "PID: x"}),
                  KludgedMessage("b", {"PID: y", "MSGID: 2:5020/2 0002", "REPLY:   2:5020/1 0001  "}),
                  KludgedMessage("c", {"MSGID: 2:5020/3 0003", "REPLY: 2:5020/2 0002"}),
                  KludgedMessage("d", {"MSGID: 2:5020/4 0004", "REPLY: 2:5020/1 0001"})},
                 {-1, 0, 1, 0});
}

TEST(ReplyParentTest, KludgesAfterAFirstAreaLineAreFollowed) {
  std::vector<std::string> parent = KludgedMessage("a", {"MSGID: 2:5020/1 0001"});
  std::vector<std::string> reply = KludgedMessage("b", {"MSGID: 2:5020/2 0002", "REPLY: 2:5020/1 0001"});
  // Index 5 is the first line of the body: the separator line and four header lines come before
  // it.
  parent.insert(parent.begin() + 5, "AREA:RU.MODEM");
  reply.insert(reply.begin() + 5, "AREA:RU.MODEM");
  ExpectAnswered({parent, reply}, {-1, 0});
}

TEST(ReplyParentTest, WholeValueMustMatch) {
  // A missing parent, a value that only begins like a MSGID, a kludge
  // after the body's first text line (not read), one in another letter
  // case, a REPLY with an empty value.
  ExpectAnswered({KludgedMessage("a", {"MSGID: 2:5020/1 0001"}),
                  KludgedMessage("b", {"MSGID: 2:5020/2 0002", "REPLY: 2:5020/9 0009"}),
                  KludgedMessage("c", {"REPLY: 2:5020/1"}),
                  KludgedMessage("d", {"reply: 2:5020/1 0001"}),
                  KludgedMessage("e", {"REPLY:"}),
                  {kReplySep + " msg", "From:   A", "To:     B", "Subj:   f", "date", "text",
                   "\x01REPLY: 2:5020/1 0001", ""}},
                 {-1, -1, -1, -1, -1, -1});
}

// Both b and c have the MSGID 1:1/2 2 that a answers, and b, at index 1, comes first. So a and b
// answer each other, c answers d at index 3, and d, whose REPLY is its own MSGID, gets -1.
TEST(ReplyParentTest, TheFirstOfTwoEqualMsgIdsWinsAndCyclesAreFollowed) {
  ExpectAnswered({KludgedMessage("a", {"MSGID: 1:1/1 1", "REPLY: 1:1/2 2"}),
                  KludgedMessage("b", {"MSGID: 1:1/2 2", "REPLY: 1:1/1 1"}),
                  KludgedMessage("c", {"MSGID: 1:1/2 2", "REPLY: 1:1/3 3"}),
                  KludgedMessage("d", {"MSGID: 1:1/3 3", "REPLY: 1:1/3 3"})},
                 {1, 0, 3, -1});
}

}  // namespace
}  // namespace tamrix
