// Every message of the file in file order; the index is the message number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "msgbase/message_entry.h"

namespace tamrix {

class MessageList {
 public:
  static constexpr int kCapacity = 16380;

  MessageList() { entries_.reserve(40); }

  int Count() const { return static_cast<int>(entries_.size()); }
  bool Full() const { return Count() >= kCapacity; }
  // False (and nothing stored) once the list holds kCapacity entries.
  bool Append(const MessageEntry& entry);
  // index must lie in 0 to Count() - 1.
  MessageEntry& At(int index) { return entries_[static_cast<size_t>(index)]; }
  const MessageEntry& At(int index) const { return entries_[static_cast<size_t>(index)]; }

 private:
  std::vector<MessageEntry> entries_;
};

}  // namespace tamrix
