#include "msgbase/link_threads.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "msgbase/field_value.h"

namespace tamrix {
namespace {

// For every message the number of the next later message with the same
// subject, or -1: one hash lookup per message instead of comparing each
// thread head with every later subject. subjects holds count values of
// width bytes each.
std::vector<int> NextWithSameSubject(const std::string& subjects, int count, size_t width) {
  std::vector<int> next(static_cast<size_t>(count), -1);
  std::unordered_map<std::string_view, int> lastOf;
  lastOf.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::string_view subject(subjects.data() + static_cast<size_t>(i) * width, width);
    const auto [slot, added] = lastOf.try_emplace(subject, i);
    if (!added) {
      next[static_cast<size_t>(slot->second)] = i;
      slot->second = i;
    }
  }
  return next;
}

// Links the head's later namesakes to it in file order.
void LinkThread(MessageList& messages, const std::vector<int>& next, int head) {
  int last = head;
  for (int j = next[static_cast<size_t>(head)]; j >= 0; j = next[static_cast<size_t>(j)]) {
    messages.At(j).prevInThread = static_cast<int16_t>(last);
    messages.At(last).nextInThread = static_cast<int16_t>(j);
    last = j;
  }
}

}  // namespace

void LinkThreads(MessageList& messages, MessageFile& file, const Settings& settings,
                 const AbortPoll& poll) {
  const int count = messages.Count();
  if (count == 0) return;
  // Every subject value has the same width, so they are kept end to end.
  const size_t width = static_cast<size_t>(FieldWidth(FieldKind::Subj));
  std::string subjects;
  subjects.reserve(static_cast<size_t>(count) * width);
  std::string subject;
  for (int i = 0; i < count; ++i) {
    FieldValue(FieldKind::Subj, messages.At(i), file, settings, subject);
    subjects += subject;
    if (poll && poll()) return;  // an abort while collecting links nothing
  }
  const std::vector<int> next = NextWithSameSubject(subjects, count, width);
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
