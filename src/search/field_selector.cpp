/*
 * The constructor reads the chosen message's value once and settles on one basis, and Matches then
 * answers each index on that basis alone. With keys, two candidate keys are prepared; with
 * threads, the whole thread is listed up front and a cursor walks along it; otherwise a skip table
 * is built for comparing headers.
 */
#include "search/field_selector.h"

#include <algorithm>
#include <string_view>

#include "search/field_match.h"

namespace tamrix {
namespace {

// The messages of the thread that holds message `of`, in file order.
std::vector<int> ThreadOf(const MessageList& messages, int of) {
  // The given message may stand anywhere in its thread, so the walk first goes back to the head; a
  // negative link ends either direction.
  int head = of;
  while (messages.At(head).prevInThread >= 0) head = messages.At(head).prevInThread;
  std::vector<int> thread;
  for (int m = head; m >= 0; m = messages.At(m).nextInThread) thread.push_back(m);
  return thread;
}

}  // namespace

FieldSelector::FieldSelector(FieldKind kind, const MessageList& messages, int of,
                             MessageFile& file, const Settings& settings)
    : kind_(kind),
      messages_(messages),
      file_(file),
      settings_(settings),
      value_(FieldValue(kind, messages.At(of), file, settings,
                        messageText_.For(messages.Pages(), messages.At(of)))),
      basis_(kind == FieldKind::Subj ? (messages.ThreadsLinked() ? Basis::Thread : Basis::Headers)
                                     : (messages.HasFieldKeys() ? Basis::Keys : Basis::Headers)) {
  if (basis_ == Basis::Keys) {
    // A parallel load may leave the value with a number in some messages
    // and its hash key in others (a part's table ran full): both are asked.
    const uint32_t key = messages.FieldKeyOf(kind, of);
    const bool number = FieldKeys::IsNumber(key);
    numberKey_ = number ? key : messages.FieldKeyTable().NumberOf(value_);
    hashKey_ = number ? FieldKeys::HashKey(value_) : key;
  } else if (basis_ == Basis::Thread) {
    thread_ = ThreadOf(messages, of);
  } else {
    skipTable_ = BuildSkipTable(value_);
  }
}

bool FieldSelector::Matches(int index) {
  switch (basis_) {
    case Basis::Keys: {
      const uint32_t key = messages_.FieldKeyOf(kind_, index);
      if (key == numberKey_) return true;
      if (key != hashKey_) return false;
      // Different texts can share a hash key, so an equal one only makes the message a candidate.
      ReadFieldValue(kind_, messages_.At(index), file_, settings_, text_, &messages_.Pages());
      return text_ == value_;
    }
    // The cursor never goes back: with thread 3, 8, 12, index 5 moves it to 8 and fails, index 8
    // matches, and asking for 3 afterwards would fail.
    case Basis::Thread:
      while (nextInThread_ < thread_.size() && thread_[nextInThread_] < index) ++nextInThread_;
      return nextInThread_ < thread_.size() && thread_[nextInThread_] == index;
    case Basis::Headers:
    default: {
      MessageEntry entry = messages_.At(index);
      return FieldMatches(kind_, value_, entry, file_, settings_, skipTable_,
                          messageText_.For(messages_.Pages(), entry));
    }
  }
}

}  // namespace tamrix
