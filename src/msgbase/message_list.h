// Every message of the file in file order; the index is the message number.
#pragma once

#include <cstddef>
#include <cstdint>

#include "msgbase/block_vector.h"
#include "msgbase/field_keys.h"
#include "msgbase/field_value.h"
#include "msgbase/message_entry.h"
#include "msgbase/message_page.h"
#include "msgbase/reply_keys.h"

namespace tamrix {

class MessageList {
 public:
  int Count() const { return static_cast<int>(entries_.size()); }
  void Append(const MessageEntry& entry) { entries_.push_back(entry); }
  // index must lie in 0 to Count() - 1.
  MessageEntry& At(int index) { return entries_[static_cast<size_t>(index)]; }
  const MessageEntry& At(int index) const { return entries_[static_cast<size_t>(index)]; }

  // The subject number (see SubjectNumbers) of each message in turn, when
  // the loader could take them from the headers it read. Until linking a
  // message's number is held in its entry's prevInThread slot, which
  // linking then fills with the link (so numbers cost no memory of their
  // own); afterwards the list holds none. number must lie below 2^31, and
  // a message without a number must follow the numbered ones.
  void AppendSubjectNumber(uint32_t number) {
    SetSubjectNumber(static_cast<int>(numbered_++), number);
  }
  bool HasSubjectNumbers() const { return Count() > 0 && numbered_ == entries_.size(); }
  // index must lie in 0 to Count() - 1 and its number be held.
  uint32_t SubjectNumberOf(int index) const { return static_cast<uint32_t>(At(index).prevInThread); }
  void SetSubjectNumber(int index, uint32_t number) {
    At(index).prevInThread = static_cast<int32_t>(number);
  }
  // The numbers were turned into links: the slots hold links from now on.
  void ReleaseSubjectNumbers() { numbered_ = 0; }

  // Whether the loader linked the threads already (see
  // LinkBySubjectNumbers): the linking pass then only confirms the links.
  bool LinksMade() const { return linksMade_; }
  void SetLinksMade(bool made) { linksMade_ = made; }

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

  // The keys of each message's MSGID and REPLY kludges, when the loader
  // took them (one pair per message, kNoReplyKey for a kludge it lacks).
  void AppendReplyKeys(const ReplyKeys& keys) { replyKeys_.push_back(keys); }
  bool HasReplyKeys() const { return Count() > 0 && replyKeys_.size() == entries_.size(); }
  // index must lie in 0 to Count() - 1 and the keys be held.
  const ReplyKeys& ReplyKeysOf(int index) const { return replyKeys_[static_cast<size_t>(index)]; }

  // The messages read in a page of their own (see MessagePages).
  MessagePages& Pages() { return pages_; }
  const MessagePages& Pages() const { return pages_; }

  // Appends other's messages from first on with their keys (made this
  // list's, in message order), reply keys, pages and subject numbers, and
  // empties other (its memory is reused as it is copied).
  void MoveFrom(MessageList& other, int first) {
    const auto from = static_cast<size_t>(first);
    if (first < other.Count()) pages_.MoveFrom(other.pages_, other.At(first).startPos);
    FieldKeys::Rekeying rekey(other.fieldKeys_, fieldKeys_);
    for (size_t i = from; i < other.fromKeys_.size(); ++i) {
      other.fromKeys_[i] = rekey(other.fromKeys_[i]);
      other.toKeys_[i] = rekey(other.toKeys_[i]);
    }
    const bool numbered = numbered_ == entries_.size() && other.numbered_ == other.entries_.size();
    entries_.MoveFrom(other.entries_, from);
    fromKeys_.MoveFrom(other.fromKeys_, from);
    toKeys_.MoveFrom(other.toKeys_, from);
    replyKeys_.MoveFrom(other.replyKeys_, from);
    numbered_ = numbered ? entries_.size() : 0;
    other.numbered_ = 0;
    linksMade_ = false;
  }

  // Whether every thread is linked: linking ran to its end.
  bool ThreadsLinked() const { return threadsLinked_; }
  void SetThreadsLinked() { threadsLinked_ = true; }

 private:
  BlockVector<MessageEntry> entries_;
  size_t numbered_ = 0;  // the first messages whose prevInThread holds a subject number
  BlockVector<uint32_t> fromKeys_;
  BlockVector<uint32_t> toKeys_;
  FieldKeys fieldKeys_;
  BlockVector<ReplyKeys> replyKeys_;
  MessagePages pages_;
  bool linksMade_ = false;
  bool threadsLinked_ = false;
};

}  // namespace tamrix
