#include "msgbase/reply_tree.h"

#include <algorithm>
#include <bit>
#include <memory>

namespace tamrix {
namespace {

constexpr int32_t kNone = -1;

// The first position of each MSGID key among those added, in an
// open-addressed table that is emptied and reused for each part of the
// key space.
class FirstOfKey {
 public:
  // Empties the table and makes room for count keys (its memory kept).
  void Reset(size_t count) {
    const size_t size = std::bit_ceil(count * 2 + 2);
    if (slots_.size() < size) slots_.resize(size);
    std::fill_n(slots_.begin(), size, Slot{});
    mask_ = size - 1;
  }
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
  // Keys are hashes already: their low bits pick the slot.
  Slot& Find(uint64_t key) {
    for (size_t k = key & mask_;; k = (k + 1) & mask_) {
      if (slots_[k].position == kNone || slots_[k].key == key) return slots_[k];
    }
  }
  std::vector<Slot> slots_;
  size_t mask_ = 0;
};

struct KeyAt {
  uint64_t key;
  int32_t position;
};

// The MSGID and the REPLY keys of the positions, each grouped by the part
// of the key space it falls in (its top bits), each part in position
// order: one pass over the keys counts, one places.
class KeysByPart {
 public:
  template <typename KeysAt>
  KeysByPart(int partBits, size_t positions, KeysAt keysAt)
      : partBits_(partBits), ids_(partBits), replies_(partBits) {
    for (size_t i = 0; i < positions; ++i) {
      const ReplyKeys& keys = keysAt(i);
      ids_.Count(PartOf(keys.msgId), keys.msgId);
      replies_.Count(PartOf(keys.reply), keys.reply);
    }
    ids_.Open();
    replies_.Open();
    for (size_t i = 0; i < positions; ++i) {
      const ReplyKeys& keys = keysAt(i);
      const auto position = static_cast<int32_t>(i);
      ids_.Place(PartOf(keys.msgId), {keys.msgId, position});
      replies_.Place(PartOf(keys.reply), {keys.reply, position});
    }
  }
  size_t Parts() const { return size_t{1} << partBits_; }
  std::span<const KeyAt> Ids(size_t part) const { return ids_.Part(part); }
  std::span<const KeyAt> Replies(size_t part) const { return replies_.Part(part); }

 private:
  // The keys of one kind, kNoReplyKey left out.
  class Grouped {
   public:
    explicit Grouped(int partBits) : starts_((size_t{1} << partBits) + 1, 0) {}
    void Count(size_t part, uint64_t key) { starts_[part + 1] += key != kNoReplyKey; }
    void Open() {
      for (size_t part = 1; part < starts_.size(); ++part) starts_[part] += starts_[part - 1];
      next_.assign(starts_.begin(), starts_.end() - 1);
      keys_.reset(new KeyAt[starts_.back()]);
    }
    void Place(size_t part, KeyAt key) {
      if (key.key != kNoReplyKey) keys_[next_[part]++] = key;
    }
    std::span<const KeyAt> Part(size_t part) const {
      return {keys_.get() + starts_[part], starts_[part + 1] - starts_[part]};
    }

   private:
    std::vector<size_t> starts_;
    std::vector<size_t> next_;
    std::unique_ptr<KeyAt[]> keys_;  // not cleared: each is written before it is read
  };
  size_t PartOf(uint64_t key) const { return partBits_ == 0 ? 0 : key >> (64 - partBits_); }
  int partBits_;
  Grouped ids_;
  Grouped replies_;
};

// Keys per part about as many as a table in the second-level cache holds.
int PartBitsFor(size_t positions) {
  constexpr size_t kKeysPerPart = 4096;
  constexpr int kMostBits = 12;
  return std::min(kMostBits, static_cast<int>(std::bit_width(positions / kKeysPerPart)));
}

// For each position with a REPLY key, the first position whose MSGID key
// equals it (kNone when none does). A table of every key would be far
// larger than the caches and cost a miss a key, so the keys are taken a
// part of the key space at a time.
void SetAnsweredPositions(const MessageList& messages, std::span<const int32_t> numbers,
                          std::vector<int32_t>& parents) {
  const size_t n = numbers.size();
  const auto keysAt = [&](size_t i) -> const ReplyKeys& { return messages.ReplyKeysOf(numbers[i]); };
  const KeysByPart keys(PartBitsFor(n), n, keysAt);
  FirstOfKey firstOfKey;
  for (size_t part = 0; part < keys.Parts(); ++part) {
    const std::span<const KeyAt> ids = keys.Ids(part);
    firstOfKey.Reset(ids.size());
    for (const auto& [key, position] : ids) firstOfKey.Add(key, position);
    for (const auto& [key, position] : keys.Replies(part)) {
      parents[static_cast<size_t>(position)] = firstOfKey.PositionOf(key);
    }
  }
}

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
  const auto hasReply = [&](size_t i) {
    return keyed && messages.ReplyKeysOf(numbers[i]).reply != kNoReplyKey;
  };
  if (keyed) SetAnsweredPositions(messages, numbers, parents);
  bool allReplies = keyed;
  for (size_t i = 0; i < n && allReplies; ++i) allReplies = hasReply(i);
  if (!allReplies && messages.ThreadsLinked()) {
    const std::vector<int32_t> heads = ThreadHeads(messages);
    // Of each thread head, the first position of its thread in the view.
    std::vector<int32_t> firstOfThread(heads.size(), kNone);
    for (size_t i = 0; i < n; ++i) {
      if (hasReply(i)) continue;
      int32_t& first = firstOfThread[static_cast<size_t>(heads[static_cast<size_t>(numbers[i])])];
      if (first == kNone) first = static_cast<int32_t>(i);
      parents[i] = first;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    if (parents[i] == static_cast<int32_t>(i)) parents[i] = kNone;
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
