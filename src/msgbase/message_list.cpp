#include "msgbase/message_list.h"

#include <functional>

namespace tamrix {

bool MessageList::Append(const MessageEntry& entry) {
  if (Full()) return false;
  entries_.push_back(entry);
  return true;
}

int MessageList::IndexOf(const MessageEntry& entry) const {
  // std::less gives a total order on pointers, so the range test is sound
  // for an entry of any other list too.
  const std::less<const MessageEntry*> before;
  const MessageEntry* first = entries_.data();
  const MessageEntry* last = first + entries_.size();
  if (before(&entry, first) || !before(&entry, last)) return -1;
  return static_cast<int>(&entry - first);
}

}  // namespace tamrix
