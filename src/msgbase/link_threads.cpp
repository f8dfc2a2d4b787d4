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
                     const AbortPoll& poll, std::vector<uint32_t>& numbers) {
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

// For every message the number of the next later message with the same
// subject, or -1: one step per message instead of comparing each thread
// head with every later subject.
std::vector<int32_t> NextWithSameSubject(const std::vector<uint32_t>& numbers) {
  std::vector<int32_t> next(numbers.size(), -1);
  std::vector<int32_t> lastOf;
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (numbers[i] >= lastOf.size()) lastOf.resize(numbers[i] + 1, -1);
    int32_t& last = lastOf[numbers[i]];
    if (last >= 0) next[static_cast<size_t>(last)] = static_cast<int32_t>(i);
    last = static_cast<int32_t>(i);
  }
  return next;
}

// Links the head's later namesakes to it in file order.
void LinkThread(MessageList& messages, const std::vector<int32_t>& next, int head) {
  int32_t last = head;
  for (int32_t j = next[static_cast<size_t>(head)]; j >= 0; j = next[static_cast<size_t>(j)]) {
    messages.At(j).prevInThread = last;
    messages.At(last).nextInThread = j;
    last = j;
  }
}

}  // namespace

void LinkThreads(MessageList& messages, MessageFile& file, const Settings& settings,
                 const AbortPoll& poll) {
  const int count = messages.Count();
  if (count == 0) return;
  std::vector<uint32_t> numbers;
  if (!CollectSubjects(messages, file, settings, poll, numbers))
    return;  // an abort while collecting links nothing
  const std::vector<int32_t> next = NextWithSameSubject(numbers);
  numbers = {};
  // Each index up to count - 2 (and 0 always) has its turn, followed by a
  // poll; a message with no previous one heads its thread. Only the first
  // message of a subject can have none, so the order of turns, and so the
  // effect of an abort, is that of comparing every head with every later
  // message.
  int i = 0;
  do {
    if (messages.At(i).prevInThread == -1) LinkThread(messages, next, i);
    ++i;
    if (poll && poll()) return;
  } while (i < count - 1);
}

}  // namespace tamrix
