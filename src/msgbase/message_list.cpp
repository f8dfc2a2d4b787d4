/*
 * Appends an entry; a full list stays unchanged and gives false.
 */
#include "msgbase/message_list.h"

namespace tamrix {

bool MessageList::Append(const MessageEntry& entry) {
  if (Full()) return false;
  entries_.push_back(entry);
  return true;
}

}  // namespace tamrix
