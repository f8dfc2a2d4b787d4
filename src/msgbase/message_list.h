// Every message of the file in file order; the index is the message number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "msgbase/block_vector.h"
#include "msgbase/message_entry.h"

namespace tamrix {

class MessageList {
 public:
  int Count() const { return static_cast<int>(entries_.size()); }
  void Append(const MessageEntry& entry) { entries_.push_back(entry); }
  // index must lie in 0 to Count() - 1.
  MessageEntry& At(int index) { return entries_[static_cast<size_t>(index)]; }
  const MessageEntry& At(int index) const { return entries_[static_cast<size_t>(index)]; }

  // The subject number of each message (see SubjectNumbers), when the
  // loader could take them from the headers it read; held until linking
  // takes them (the list holds none afterwards).
  void AppendSubjectNumber(uint32_t number) { subjectNumbers_.push_back(number); }
  BlockVector<uint32_t> TakeSubjectNumbers() { return std::exchange(subjectNumbers_, {}); }

 private:
  BlockVector<MessageEntry> entries_;
  BlockVector<uint32_t> subjectNumbers_;
};

}  // namespace tamrix
