// The messages of a view as trees of replies: each reply under the message
// it answers, for the contents list's second order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "msgbase/message_list.h"

namespace tamrix {

struct ReplyTree {
  // Levels shown at most: a deeper reply stands at this level.
  static constexpr uint8_t kMaxDepth = 8;
  std::vector<int32_t> positions;  // the view's positions in tree order
  std::vector<uint8_t> depths;     // the level of each, 0 for a tree's first message
};

// The trees of the messages of a view, given by their message numbers in
// view order. A message's parent is the first message of the view whose
// MSGID key equals its REPLY key; one without a REPLY kludge (or every
// message, when the loader took no keys) has the first message of its
// subject thread in the view instead, once the threads are linked. A
// message without a parent in the view starts a tree; a cycle of replies
// is cut above its first message in the view. Trees come in the order of
// their first messages in the view, replies in view order under their
// parent. Time and memory linear in the number of messages.
ReplyTree OrderByReplies(const MessageList& messages, std::span<const int32_t> numbers);

}  // namespace tamrix
