#include "msgbase/reply_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "msgbase/link_threads.h"
#include "msgbase/loader.h"
#include "msgbase/reply_dump.h"

namespace tamrix {
namespace {

using fixtures::KludgedMessage;
using fixtures::ReplyDump;

struct Shape {
  std::vector<int32_t> positions;
  std::vector<int> depths;
  bool operator==(const Shape&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shape& shape) {
  for (size_t k = 0; k < shape.positions.size(); ++k) {
    out << shape.positions[k] << "@" << shape.depths[k] << " ";
  }
  return out;
}

// The tree of the messages given (all of them when numbers is empty),
// loaded and linked as a session does.
Shape TreeOf(const std::vector<std::vector<std::string>>& messageLines,
             std::vector<int32_t> numbers = {}) {
  ReplyDump dump(messageLines);
  MessageList messages;
  const Settings settings;
  EXPECT_FALSE(LoadMessages(dump.file, settings, messages, {}));
  LinkThreads(messages, dump.file, settings, {});
  if (numbers.empty()) {
    numbers.resize(static_cast<size_t>(messages.Count()));
    std::iota(numbers.begin(), numbers.end(), 0);
  }
  const ReplyTree tree = OrderByReplies(messages, numbers);
  return {tree.positions, std::vector<int>(tree.depths.begin(), tree.depths.end())};
}

std::string Id(int k) { return "MSGID: 2:5020/1 " + std::to_string(k); }
std::string Reply(int k) { return "REPLY: 2:5020/1 " + std::to_string(k); }

TEST(ReplyTreeTest, RepliesStandUnderTheirParentsTreesInOrderOfTheirFirstMessage) {
  // 0 <- 2 <- 3, 0 <- 4; 1's parent is missing; 5 answers 3 (depth 3);
  // 6 answers 1. A reply that comes before its parent goes under it: 7
  // answers 8, and their tree stands at 7's place.
  EXPECT_EQ(TreeOf({KludgedMessage("a", {Id(0)}),
                    KludgedMessage("b", {Id(1), Reply(99)}),
                    KludgedMessage("c", {Id(2), Reply(0)}),
                    KludgedMessage("d", {Id(3), Reply(2)}),
                    KludgedMessage("e", {Id(4), Reply(0)}),
                    KludgedMessage("f", {Id(5), Reply(3)}),
                    KludgedMessage("g", {Id(6), Reply(1)}),
                    KludgedMessage("h", {Id(7), Reply(8)}),
                    KludgedMessage("i", {Id(8)})}),
            (Shape{{0, 2, 3, 5, 4, 1, 6, 8, 7}, {0, 1, 2, 3, 1, 0, 1, 0, 1}}));
}

TEST(ReplyTreeTest, CyclesAreCutAtTheirFirstMessageAndTheFirstOfEqualMsgIdsIsTheParent) {
  // 0 -> 1 -> 2 -> 0 in a cycle; 3 has 1's MSGID too, so 4 answers 1.
  EXPECT_EQ(TreeOf({KludgedMessage("a", {Id(0), Reply(2)}),
                    KludgedMessage("b", {Id(1), Reply(0)}),
                    KludgedMessage("c", {Id(2), Reply(1)}),
                    KludgedMessage("d", {Id(1)}),
                    KludgedMessage("e", {Reply(1)}),
                    KludgedMessage("f", {Id(5), Reply(5)})}),
            (Shape{{0, 1, 2, 4, 3, 5}, {0, 1, 2, 2, 0, 0}}));
}

TEST(ReplyTreeTest, DepthStopsAtTheLimit) {
  std::vector<std::vector<std::string>> chain = {KludgedMessage("s", {Id(0)})};
  for (int k = 1; k < 12; ++k) chain.push_back(KludgedMessage("s", {Id(k), Reply(k - 1)}));
  const Shape shape = TreeOf(chain);
  EXPECT_EQ(shape.depths, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 8, 8}));
}

// Enough messages that their keys are matched a part of the key space at
// a time: message k answers (k - 1) / 2, so the view is one binary tree.
TEST(ReplyTreeTest, ManyMessagesFindTheirParentsInEveryPartOfTheKeys) {
  constexpr int kCount = 20000;
  std::vector<std::vector<std::string>> heap = {KludgedMessage("s", {Id(0)})};
  for (int k = 1; k < kCount; ++k) heap.push_back(KludgedMessage("s", {Id(k), Reply((k - 1) / 2)}));
  Shape expected;
  const auto visit = [&](const auto& self, int k, int depth) -> void {
    if (k >= kCount) return;
    expected.positions.push_back(k);
    expected.depths.push_back(std::min(depth, 8));
    self(self, 2 * k + 1, depth + 1);
    self(self, 2 * k + 2, depth + 1);
  };
  visit(visit, 0, 0);
  EXPECT_EQ(TreeOf(heap), expected);
}

TEST(ReplyTreeTest, WithoutReplyKludgesSubjectThreadsStandIn) {
  // "Re:" is ignored by the threads: 0, 2 and 3 are one thread, its first
  // message their parent; 4 has a REPLY whose parent is missing: a tree of
  // its own.
  EXPECT_EQ(TreeOf({KludgedMessage("a", {}), KludgedMessage("b", {}), KludgedMessage("Re: a", {}),
                    KludgedMessage("a", {}), KludgedMessage("a", {Reply(7)})}),
            (Shape{{0, 2, 3, 1, 4}, {0, 1, 1, 0, 0}}));
}

TEST(ReplyTreeTest, ASelectionIsOrderedWithinItself) {
  // The view holds messages 1, 2 and 3: 2 answers 0, which the view lacks.
  EXPECT_EQ(TreeOf({KludgedMessage("a", {Id(0)}), KludgedMessage("b", {Id(1)}),
                    KludgedMessage("c", {Id(2), Reply(0)}),
                    KludgedMessage("d", {Id(3), Reply(1)})},
                   {1, 2, 3}),
            (Shape{{0, 2, 1}, {0, 1, 0}}));
}

}  // namespace
}  // namespace tamrix
