#include "msgbase/reply_tree.h"

#include <algorithm>
#include <bit>

namespace tamrix {
namespace {

constexpr int32_t kNone = -1;

// The first view position of each MSGID key, in an open-addressed table.
class FirstOfKey {
 public:
  explicit FirstOfKey(size_t count) : slots_(std::bit_ceil(count * 2 + 2)) {}

  void Add(uint64_t key, int32_t position) {
    Slot& slot = Find(key);
    if (slot.position == kNone) slot = {key, position};
  }
  int32_t PositionOf(uint64_t key) { return Find(key).position; }

 private:
  struct Slot {
    uint64_t key = kNoReplyKey;
    int32_t position = kNone;
  };
  Slot& Find(uint64_t key) {
    const size_t mask = slots_.size() - 1;
    for (size_t k = (key * 0x9E3779B97F4A7C15ull) >> 20 & mask;; k = (k + 1) & mask) {
      if (slots_[k].position == kNone || slots_[k].key == key) return slots_[k];
    }
  }
  std::vector<Slot> slots_;
};

// The first message of each message's subject thread.
std::vector<int32_t> ThreadHeads(const MessageList& messages) {
  std::vector<int32_t> heads(static_cast<size_t>(messages.Count()));
  for (int32_t k = 0; k < messages.Count(); ++k) {
    const int32_t previous = messages.At(k).prevInThread;
    heads[static_cast<size_t>(k)] =
        previous >= 0 && previous < k ? heads[static_cast<size_t>(previous)] : k;
  }
  return heads;
}

std::vector<int32_t> Parents(const MessageList& messages, std::span<const int32_t> numbers) {
  const size_t n = numbers.size();
  std::vector<int32_t> parents(n, kNone);
  const bool keyed = messages.HasReplyKeys();
  FirstOfKey byMsgId(keyed ? n : 0);
  if (keyed) {
    for (size_t i = 0; i < n; ++i) {
      const uint64_t key = messages.ReplyKeysOf(numbers[i]).msgId;
      if (key != kNoReplyKey) byMsgId.Add(key, static_cast<int32_t>(i));
    }
  }
  const bool threaded = messages.ThreadsLinked();
  const std::vector<int32_t> heads = threaded ? ThreadHeads(messages) : std::vector<int32_t>();
  // Of each thread head, the first position of its thread in the view.
  std::vector<int32_t> firstOfThread(threaded ? heads.size() : 0, kNone);
  for (size_t i = 0; i < n; ++i) {
    const uint64_t reply = keyed ? messages.ReplyKeysOf(numbers[i]).reply : kNoReplyKey;
    int32_t parent = kNone;
    if (reply != kNoReplyKey) {
      parent = byMsgId.PositionOf(reply);
    } else if (threaded) {
      int32_t& first = firstOfThread[static_cast<size_t>(heads[static_cast<size_t>(numbers[i])])];
      if (first == kNone) first = static_cast<int32_t>(i);
      parent = first;
    }
    if (parent != static_cast<int32_t>(i)) parents[i] = parent;
  }
  return parents;
}

// Cuts every cycle of parents above the first of its messages that a walk
// up from the positions in order meets.
void CutCycles(std::vector<int32_t>& parents) {
  std::vector<int32_t> walk(parents.size(), kNone);  // the walk that passed each position
  for (size_t i = 0; i < parents.size(); ++i) {
    auto j = static_cast<int32_t>(i);
    while (j != kNone && walk[static_cast<size_t>(j)] == kNone) {
      walk[static_cast<size_t>(j)] = static_cast<int32_t>(i);
      j = parents[static_cast<size_t>(j)];
    }
    if (j != kNone && walk[static_cast<size_t>(j)] == static_cast<int32_t>(i)) {
      parents[static_cast<size_t>(j)] = kNone;
    }
  }
}

}  // namespace

ReplyTree OrderByReplies(const MessageList& messages, std::span<const int32_t> numbers) {
  std::vector<int32_t> parents = Parents(messages, numbers);
  CutCycles(parents);
  const size_t n = parents.size();
  // The children of each position in view order: those of p at
  // children[firstChild[p]] to children[firstChild[p + 1] - 1].
  std::vector<int32_t> firstChild(n + 1, 0);
  for (const int32_t parent : parents) {
    if (parent != kNone) ++firstChild[static_cast<size_t>(parent) + 1];
  }
  for (size_t p = 0; p < n; ++p) firstChild[p + 1] += firstChild[p];
  std::vector<int32_t> children(static_cast<size_t>(firstChild[n]));
  std::vector<int32_t> filled(firstChild.begin(), firstChild.end() - 1);
  for (size_t i = 0; i < n; ++i) {
    if (parents[i] != kNone) children[static_cast<size_t>(filled[static_cast<size_t>(parents[i])]++)] = static_cast<int32_t>(i);
  }
  ReplyTree tree;
  tree.positions.reserve(n);
  tree.depths.reserve(n);
  std::vector<bool> placed(n, false);
  struct Step {
    int32_t position;
    int32_t depth;
  };
  std::vector<Step> stack;
  for (size_t i = 0; i < n; ++i) {
    if (placed[i]) continue;
    auto root = static_cast<int32_t>(i);
    while (parents[static_cast<size_t>(root)] != kNone) root = parents[static_cast<size_t>(root)];
    stack.push_back({root, 0});
    while (!stack.empty()) {
      const auto [position, depth] = stack.back();
      stack.pop_back();
      const auto p = static_cast<size_t>(position);
      placed[p] = true;
      tree.positions.push_back(position);
      tree.depths.push_back(static_cast<uint8_t>(std::min<int32_t>(depth, ReplyTree::kMaxDepth)));
      for (int32_t c = firstChild[p + 1] - 1; c >= firstChild[p]; --c) {
        stack.push_back({children[static_cast<size_t>(c)], depth + 1});
      }
    }
  }
  return tree;
}

}  // namespace tamrix
