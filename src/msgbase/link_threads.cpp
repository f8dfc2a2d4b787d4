#include "msgbase/link_threads.h"

#include <string>
#include <thread>
#include <vector>

#include "msgbase/field_value.h"
#include "msgbase/subject_numbers.h"
#include "platform/usable_cores.h"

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
  for (int i = 0; i < messages.Count(); ++i) {
    if (!taken) {
      FieldValue(FieldKind::Subj, messages.At(i), file, settings, subject);
      messages.SetSubjectNumber(i, subjects.NumberOf(subject));
    }
    if (poll && poll()) return false;
  }
  return true;
}

// Links every message to the previous and the next message of its subject
// in one pass in file order: each subject number is replaced with the
// latest message of that number passed, which gets the message as its next.
void LinkAll(MessageList& messages) {
  std::vector<int32_t> latest;  // of each subject number, the latest message passed
  for (int32_t i = 0; i < messages.Count(); ++i) {
    const uint32_t number = messages.SubjectNumberOf(i);
    if (number >= latest.size()) latest.resize(number + 1, -1);
    const int32_t previous = latest[number];
    messages.At(i).prevInThread = previous;
    if (previous != -1) messages.At(previous).nextInThread = i;
    latest[number] = i;
  }
  messages.ReleaseSubjectNumbers();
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
  // With the loader's numbers both phases below only poll, and the polls
  // touch no entry: the links are made meanwhile on a thread of their own
  // where the process has a core for it.
  const bool taken = messages.HasSubjectNumbers();
  std::jthread linker;
  if (taken && UsableCores() > 1) linker = std::jthread([&messages] { LinkAll(messages); });
  const auto linked = [&linker] {
    if (linker.joinable()) linker.join();
  };
  if (!CollectSubjects(messages, taken, file, settings, poll)) {  // links nothing
    linked();
    ClearLinks(messages);
    messages.ReleaseSubjectNumbers();
    return;
  }
  if (!linker.joinable()) LinkAll(messages);
  // Each index up to count - 2 (and 0 always) has its turn as a possible
  // thread head, followed by a poll. The links are all in place already:
  // an abort undoes the threads whose head had no turn, which leaves what
  // comparing every head with every later message, head by head, leaves.
  int i = 0;
  do {
    ++i;
    if (poll && poll()) {
      linked();
      UnlinkThreadsFrom(messages, i);
      return;
    }
  } while (i < count - 1);
  linked();
  messages.SetThreadsLinked();
}

}  // namespace tamrix
