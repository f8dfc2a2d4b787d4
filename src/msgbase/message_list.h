// Every message of the file in file order; the index is the message number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "msgbase/block_vector.h"
#include "msgbase/field_keys.h"
#include "msgbase/field_value.h"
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

  // The keys of each message's From and To values, made with
  // FieldKeyTable(), when the loader could take them from the headers it
  // read.
  void AppendFieldKeys(uint32_t from, uint32_t to) {
    fromKeys_.push_back(from);
    toKeys_.push_back(to);
  }
  bool HasFieldKeys() const { return Count() > 0 && fromKeys_.size() == entries_.size(); }
  // kind is From or To; index must lie in 0 to Count() - 1 and the keys be held.
  uint32_t FieldKeyOf(FieldKind kind, int index) const {
    return (kind == FieldKind::From ? fromKeys_ : toKeys_)[static_cast<size_t>(index)];
  }
  FieldKeys& FieldKeyTable() { return fieldKeys_; }
  const FieldKeys& FieldKeyTable() const { return fieldKeys_; }

  // Appends other's messages from first on with their keys (made this
  // list's, in message order) and subject numbers, and empties other (its
  // memory is reused as it is copied).
  void MoveFrom(MessageList& other, int first) {
    const auto from = static_cast<size_t>(first);
    FieldKeys::Rekeying rekey(other.fieldKeys_, fieldKeys_);
    for (size_t i = from; i < other.fromKeys_.size(); ++i) {
      other.fromKeys_[i] = rekey(other.fromKeys_[i]);
      other.toKeys_[i] = rekey(other.toKeys_[i]);
    }
    entries_.MoveFrom(other.entries_, from);
    subjectNumbers_.MoveFrom(other.subjectNumbers_, from);
    fromKeys_.MoveFrom(other.fromKeys_, from);
    toKeys_.MoveFrom(other.toKeys_, from);
  }
  // The subject numbers held, for a loader that renumbers them.
  BlockVector<uint32_t>& HeldSubjectNumbers() { return subjectNumbers_; }

  // Whether every thread is linked: linking ran to its end.
  bool ThreadsLinked() const { return threadsLinked_; }
  void SetThreadsLinked() { threadsLinked_ = true; }

 private:
  BlockVector<MessageEntry> entries_;
  BlockVector<uint32_t> subjectNumbers_;
  BlockVector<uint32_t> fromKeys_;
  BlockVector<uint32_t> toKeys_;
  FieldKeys fieldKeys_;
  bool threadsLinked_ = false;
};

}  // namespace tamrix
