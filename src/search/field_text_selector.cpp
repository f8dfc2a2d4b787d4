/*
 * Answers whether a field holds the pattern, remembering answers so that messages known to share a
 * value need not be read again. ReadAhead may first fill readAhead_ from several threads, using
 * the same ReadOnItsOwn test that Matches uses for threads. Matches then looks in known_ where the
 * basis allows, and goes through Holds, which takes the answer read ahead or reads the field now.
 */
#include "search/field_text_selector.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>

#include "msgbase/field_keys.h"
#include "msgbase/shared_source.h"
#include "search/field_match.h"

namespace tamrix {
namespace {

// Runs of messages per thread in a read ahead, taken by the next thread
// free, so that threads slowed by others still share the work.
constexpr int kRunsPerThread = 4;

}  // namespace

FieldTextSelector::FieldTextSelector(FieldKind kind, std::string_view pattern,
                                     const SkipTable& skipTable, const MessageList& messages,
                                     MessageFile& file, const Settings& settings)
    : kind_(kind),
      pattern_(pattern),
      skipTable_(skipTable),
      messages_(messages),
      file_(file),
      settings_(settings),
      basis_(kind == FieldKind::Subj ? (messages.ThreadsLinked() ? Basis::Thread : Basis::Headers)
                                     : (messages.HasFieldKeys() ? Basis::Keys : Basis::Headers)) {
  // Indexed by the number key itself, while the thread basis below indexes by message.
  if (basis_ == Basis::Keys) known_.assign(FieldKeys::kMaxNumbers, Known::Not);
  if (basis_ == Basis::Thread) known_.assign(static_cast<size_t>(messages.Count()), Known::Not);
}

bool FieldTextSelector::ReadOnItsOwn(int index) const {
  switch (basis_) {
    case Basis::Keys:
      return !FieldKeys::IsNumber(messages_.FieldKeyOf(kind_, index));
    case Basis::Thread: {
      const int32_t previous = messages_.At(index).prevInThread;
      // A link to a later message counts as none, since in file order that message has no answer
      // yet.
      return previous < 0 || previous >= index;
    }
    case Basis::Headers:
    default:
      return true;
  }
}

FieldTextSelector::Known FieldTextSelector::Read(int index, MessageFile& file,
                                                 std::string& value) const {
  ReadFieldValue(kind_, messages_.At(index), file, settings_, value, &messages_.Pages());
  return FindFolded(value, skipTable_, pattern_) != -1 ? Known::Holds : Known::Lacks;
}

bool FieldTextSelector::ReadAhead(int threads, const AbortPoll& poll,
                                  const ThreadStarter& starter) {
  const int count = messages_.Count();
  readAhead_.assign(static_cast<size_t>(count), Known::Not);
  const int runs = std::max(1, threads * kRunsPerThread);
  std::atomic<int> next{0};
  const WorkerGroup::Work work = [&](const AbortPoll& stopped) {
    MessageFile own;
    own.Open(std::make_unique<SharedSource>(file_));
    std::string value;
    for (int run = next++; run < runs && !stopped(); run = next++) {
      // The bounds of neighbouring runs meet, so no message is missed or taken twice: 10 messages
      // in 4 runs split at 0, 2, 5, 7 and 10. The product is taken in 64 bits because count times
      // run may overflow an int.
      const int end = static_cast<int>(int64_t{count} * (run + 1) / runs);
      for (int i = static_cast<int>(int64_t{count} * run / runs); i < end && !stopped(); ++i) {
        // Each index belongs to one run, so no two threads write the same element and no lock is
        // needed.
        if (ReadOnItsOwn(i)) readAhead_[static_cast<size_t>(i)] = Read(i, own, value);
      }
    }
  };
  try {
    WorkerGroup workers(starter);
    workers.Spread(threads, work, poll);
    return workers.Finish(poll);
  } catch (const std::bad_alloc&) {
    // The threads' files took more memory than the system gives: Matches
    // reads each value on the calling thread, with no file of its own.
    readAhead_.clear();
    // Running out of memory is not an abort, so the caller goes on as if nothing had been read
    // ahead.
    return true;
  }
}

bool FieldTextSelector::Holds(int index) {
  const Known ahead = readAhead_.empty() ? Known::Not : readAhead_[static_cast<size_t>(index)];
  return (ahead != Known::Not ? ahead : Read(index, file_, value_)) == Known::Holds;
}

bool FieldTextSelector::Matches(int index) {
  switch (basis_) {
    case Basis::Keys: {
      const uint32_t key = messages_.FieldKeyOf(kind_, index);
      if (!FieldKeys::IsNumber(key)) return Holds(index);
      Known& known = known_[key];
      // Numbered values are not read ahead, so the first message asked about with a given number
      // reads the field for all that share it.
      if (known == Known::Not) known = Holds(index) ? Known::Holds : Known::Lacks;
      return known == Known::Holds;
    }
    case Basis::Thread: {
      // A thread shares its value: the previous message's answer, once known.
      const int32_t previous = messages_.At(index).prevInThread;
      // If the previous message was never passed to Matches, its entry is still Not and this
      // message is read instead.
      const Known before = ReadOnItsOwn(index) ? Known::Not : known_[static_cast<size_t>(previous)];
      const bool holds = before == Known::Not ? Holds(index) : before == Known::Holds;
      known_[static_cast<size_t>(index)] = holds ? Known::Holds : Known::Lacks;
      return holds;
    }
    case Basis::Headers:
    default:
      return Holds(index);
  }
}

}  // namespace tamrix
