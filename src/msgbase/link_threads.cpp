#include "msgbase/link_threads.h"

#include <string>

#include "msgbase/field_value.h"
#include "msgbase/subject_numbers.h"
#include "platform/page_array.h"

namespace tamrix {
namespace {

// Every entry's links back to -1.
void ClearLinks(MessageList& messages) {
  for (int i = 0; i < messages.Count(); ++i) {
    messages.At(i).prevInThread = -1;
    messages.At(i).nextInThread = -1;
  }
}

// Makes sure every message holds its subject number: the loader's (taken),
// or else read from the file. Polls once per message; false on an abort.
bool CollectSubjects(MessageList& messages, bool taken, MessageFile& file,
                     const Settings& settings, const AbortPoll& poll) {
  SubjectNumbers subjects;
  std::string subject;
  MessageText text;
  for (int i = 0; i < messages.Count(); ++i) {
    if (!taken) {
      const MessageEntry& entry = messages.At(i);
      FieldValue(FieldKind::Subj, entry, file, settings, subject,
                 text.For(messages.Pages(), entry));
      messages.SetSubjectNumber(i, subjects.NumberOf(subject));
    }
    if (poll && poll()) return false;
  }
  return true;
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

void LinkBySubjectNumbers(MessageList& messages) {
  // One pass in file order: each subject number is replaced with the
  // latest message of that number passed, which gets the message as its
  // next.
  PageArray<int32_t> latest;  // of each subject number, the latest message passed
  for (int32_t i = 0; i < messages.Count(); ++i) {
    const uint32_t number = messages.SubjectNumberOf(i);
    while (number >= latest.size()) latest.push_back(-1);
    const int32_t previous = latest[number];
    messages.At(i).prevInThread = previous;
    if (previous != -1) messages.At(previous).nextInThread = i;
    latest[number] = i;
  }
  messages.ReleaseSubjectNumbers();
  messages.SetLinksMade(true);
}

void LinkThreads(MessageList& messages, MessageFile& file, const Settings& settings,
                 const AbortPoll& poll) {
  const int count = messages.Count();
  if (count == 0) return;
  const bool made = messages.LinksMade();
  if (!CollectSubjects(messages, made || messages.HasSubjectNumbers(), file, settings, poll)) {
    ClearLinks(messages);  // links nothing
    messages.ReleaseSubjectNumbers();
    messages.SetLinksMade(false);
    return;
  }
  if (!made) LinkBySubjectNumbers(messages);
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
