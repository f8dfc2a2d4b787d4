#include "msgbase/link_threads.h"

#include <string>
#include <vector>

#include "msgbase/field_value.h"
#include "msgbase/subject_numbers.h"

namespace tamrix {
namespace {

// The subject numbers of every message: the loader's, or read from the
// file when it had none. Polls once per message; false on an abort.
bool CollectSubjects(MessageList& messages, MessageFile& file, const Settings& settings,
                     const AbortPoll& poll, BlockVector<uint32_t>& numbers) {
  const int count = messages.Count();
  numbers = messages.TakeSubjectNumbers();
  const bool taken = numbers.size() == static_cast<size_t>(count);
  if (!taken) numbers.clear();
  SubjectNumbers subjects;
  std::string subject;
  for (int i = 0; i < count; ++i) {
    if (!taken) {
      FieldValue(FieldKind::Subj, messages.At(i), file, settings, subject);
      numbers.push_back(subjects.NumberOf(subject));
    }
    if (poll && poll()) return false;
  }
  return true;
}

// Links every message to the previous and the next message of its
// subject: the previous ones in a pass in file order, the next ones in a
// pass back, so that both write the entries in turn.
void LinkAll(MessageList& messages, const BlockVector<uint32_t>& numbers) {
  std::vector<int32_t> nearest;  // of each subject number, the latest message passed
  const auto link = [&](int32_t i, int32_t MessageEntry::*field) {
    const uint32_t number = numbers[static_cast<size_t>(i)];
    if (number >= nearest.size()) nearest.resize(number + 1, -1);
    messages.At(i).*field = nearest[number];
    nearest[number] = i;
  };
  for (int32_t i = 0; i < messages.Count(); ++i) link(i, &MessageEntry::prevInThread);
  nearest.assign(nearest.size(), -1);
  for (int32_t i = messages.Count() - 1; i >= 0; --i) link(i, &MessageEntry::nextInThread);
}

// Takes the links off every thread whose head is first or later.
void UnlinkThreadsFrom(MessageList& messages, int32_t first) {
  for (int32_t head = first; head < messages.Count(); ++head) {
    if (messages.At(head).prevInThread != -1) continue;
    for (int32_t m = head; m != -1;) {
      MessageEntry& entry = messages.At(m);
      m = entry.nextInThread;
      entry.prevInThread = -1;
      entry.nextInThread = -1;
    }
  }
}

}  // namespace

void LinkThreads(MessageList& messages, MessageFile& file, const Settings& settings,
                 const AbortPoll& poll) {
  const int count = messages.Count();
  if (count == 0) return;
  BlockVector<uint32_t> numbers;
  if (!CollectSubjects(messages, file, settings, poll, numbers)) return;  // links nothing
  LinkAll(messages, numbers);
  // Each index up to count - 2 (and 0 always) has its turn as a possible
  // thread head, followed by a poll. The links are all in place already:
  // an abort undoes the threads whose head had no turn, which leaves what
  // comparing every head with every later message, head by head, leaves.
  int i = 0;
  do {
    ++i;
    if (poll && poll()) {
      UnlinkThreadsFrom(messages, i);
      return;
    }
  } while (i < count - 1);
  messages.SetThreadsLinked();
}

}  // namespace tamrix
