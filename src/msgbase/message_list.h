// Every message of the file in file order; the index is the message number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "msgbase/message_entry.h"

namespace tamrix {

class MessageList {
 public:
  MessageList() { entries_.reserve(40); }

  int Count() const { return static_cast<int>(entries_.size()); }
  void Append(const MessageEntry& entry) { entries_.push_back(entry); }
  // index must lie in 0 to Count() - 1.
  MessageEntry& At(int index) { return entries_[static_cast<size_t>(index)]; }
  const MessageEntry& At(int index) const { return entries_[static_cast<size_t>(index)]; }

  // The subject number of each message (see SubjectNumbers), when the
  // loader could take them from the headers it read; held until linking
  // takes them (the list holds none afterwards).
  void AppendSubjectNumber(uint32_t number) { subjectNumbers_.push_back(number); }
  std::vector<uint32_t> TakeSubjectNumbers() { return std::move(subjectNumbers_); }

 private:
  std::vector<MessageEntry> entries_;
  std::vector<uint32_t> subjectNumbers_;
};

}  // namespace tamrix
