#include "msgbase/parallel_load.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "msgbase/index_scanner.h"
#include "platform/page_buffer.h"

namespace tamrix {
namespace {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

// Where a subject was seen: the part and the subject's number in that
// part's table; part is kNone when no part saw it.
struct Sighting {
  uint32_t part = kNone;
  uint32_t number = 0;
};

// A subject of a part that an earlier part has seen too: its number in
// this part, the hash that finds it in another part's table, and the
// nearest earlier part that saw it.
struct KnownSubject {
  uint32_t number = 0;
  uint64_t hash = 0;
  Sighting seen;
};

struct Part {
  int64_t from = 0;
  int64_t until = 0;  // the next part's from; the last part runs to the end
  std::unique_ptr<IndexScanner> scanner;
  MessageList messages;
  int64_t next = -1;  // where the message after the part's last one starts
  std::atomic<bool> scanned{false};  // set by its worker once the scan is done
  // Once joined, its messages are [begin, end) of the whole list, from
  // its message first on.
  bool joined = false;
  int first = 0;
  int begin = 0;
  int end = 0;
  // The subjects that an earlier part has seen too, by number (most
  // subjects of a part are new to the parts before it, so only these few
  // are kept); and the whole file's number of each subject number (kNone
  // until known).
  std::vector<KnownSubject> known;
  std::vector<uint32_t> numbers;
  std::vector<uint32_t> firstSeen;  // see FindFirstSeen
  // Of each subject number of the part: its first and last message in the
  // whole list, or -1 (see LinkWithin).
  std::vector<int32_t> firstOf;
  std::vector<int32_t> lastOf;
};

// The index of the part's message that starts at offset, or -1.
int FindStart(const MessageList& messages, int64_t offset) {
  int low = 0;
  int high = messages.Count();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (messages.At(middle).startPos < offset) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low < messages.Count() && messages.At(low).startPos == offset ? low : -1;
}

// The nearest joined part before part `before` whose table holds the
// subject with this text and hash (as FindHashed takes them), with the
// subject's number there; none when no such part has it.
Sighting NearestSighting(const std::vector<Part>& parts, std::string_view text, uint64_t hash,
                         uint32_t before) {
  for (uint32_t j = before; j-- > 0;) {
    if (!parts[j].joined) continue;
    if (const std::optional<uint32_t> there = parts[j].scanner->Subjects().FindHashed(text, hash)) {
      return {j, *there};
    }
  }
  return {};
}

// Fills part k's known subjects: those of its subjects that a joined part
// before it has seen too.
void FindKnownSubjects(std::vector<Part>& parts, size_t k) {
  Part& part = parts[k];
  const SubjectNumbers& subjects = part.scanner->Subjects();
  subjects.ForEachValue([&](uint32_t number, uint64_t hash) {
    const Sighting seen =
        NearestSighting(parts, subjects.TextOf(number), hash, static_cast<uint32_t>(k));
    if (seen.part != kNone) part.known.push_back({number, hash, seen});
  });
  std::sort(part.known.begin(), part.known.end(),
            [](const KnownSubject& a, const KnownSubject& b) { return a.number < b.number; });
}

// The whole file's number of subject number of part k: the one an earlier
// part gave it, or else the next one. The part that saw it has no number
// for it when only messages before its joined ones had the subject; the
// search then goes on to the parts before that one.
uint32_t WholeFileNumber(const std::vector<Part>& parts, size_t k, uint32_t number, uint32_t& next) {
  const Part& part = parts[k];
  const auto known =
      std::lower_bound(part.known.begin(), part.known.end(), number,
                       [](const KnownSubject& subject, uint32_t n) { return subject.number < n; });
  if (known == part.known.end() || known->number != number) return next++;  // new to the file
  const std::string_view text = part.scanner->Subjects().TextOf(number);
  for (Sighting seen = known->seen; seen.part != kNone;
       seen = NearestSighting(parts, text, known->hash, seen.part)) {
    const uint32_t there = parts[seen.part].numbers[seen.number];
    if (there != kNone) return there;
  }
  return next++;
}

// The part's subject numbers in the order its messages from the first
// joined one on show them, when that is not the order they are counted in
// (when messages before that one had numbers).
void FindFirstSeen(Part& part) {
  if (part.first == 0) return;
  std::vector<bool> seen(part.scanner->Subjects().Count(), false);
  for (int i = part.first; i < part.messages.Count(); ++i) {
    const uint32_t number = part.messages.SubjectNumberOf(i);
    if (!seen[number]) part.firstSeen.push_back(number);
    seen[number] = true;
  }
}

// Gives the subjects of part k the whole file's numbers, in the order its
// joined messages first show them; the parts before it must have theirs.
void NumberSubjects(std::vector<Part>& parts, size_t k, uint32_t& next) {
  Part& part = parts[k];
  const auto number = [&](uint32_t local) {
    part.numbers[local] = WholeFileNumber(parts, k, local, next);
  };
  if (part.first == 0) {
    for (uint32_t local = 0; local < part.numbers.size(); ++local) number(local);
  } else {
    for (const uint32_t local : part.firstSeen) number(local);
  }
}

// The whole file's subject numbers for the parts, made while they are
// joined: as soon as a part is, its subjects are looked up in the earlier
// parts' tables on a worker of its own (so that no subject text is stored
// twice), and the parts whose lookups are done get their numbers in file
// order.
class Numbering {
 public:
  explicit Numbering(std::vector<Part>& parts) : parts_(parts), found_(parts.size()) {}

  // Starts the lookups of part k, which is joined, as is every part before
  // it that holds messages of the file: on a worker, or here when no
  // thread starts. The workers must be joined before the numbering goes.
  void Start(size_t k, WorkerGroup& workers, const AbortPoll& poll) {
    parts_[k].numbers.assign(parts_[k].scanner->Subjects().Count(), kNone);
    const auto find = [this, k, &workers](const AbortPoll&) {
      FindKnownSubjects(parts_, k);
      workers.Publish([this, k] { found_[k].store(true, std::memory_order_release); });
    };
    workers.Spread(1, find, poll);
  }
  // How many different subjects the parts numbered so far have.
  uint32_t Count() const { return next_; }
  // Numbers, in file order, the parts before until whose lookups are done
  // (every one of them that holds messages of the file is joined); true
  // once all are numbered.
  bool Advance(size_t until) {
    for (; numbered_ < until; ++numbered_) {
      if (!parts_[numbered_].joined) continue;
      if (!found_[numbered_].load(std::memory_order_acquire)) return false;
      NumberSubjects(parts_, numbered_, next_);
    }
    return true;
  }
  // Whether the parts before until are numbered.
  bool Numbered(size_t until) const { return numbered_ >= until; }
  // Whether Advance(until) would number one more part now.
  bool CanAdvance(size_t until) const {
    return numbered_ < until &&
           (!parts_[numbered_].joined || found_[numbered_].load(std::memory_order_acquire));
  }

 private:
  std::vector<Part>& parts_;
  std::vector<std::atomic<bool>> found_;
  size_t numbered_ = 0;
  uint32_t next_ = 0;
};

// Links each of the part's messages to the previous and the next one of
// the part with the same subject, noting for each subject number of the
// part its first and last message.
void LinkWithin(Part& part, MessageList& messages) {
  part.firstOf.assign(part.numbers.size(), -1);
  part.lastOf.assign(part.numbers.size(), -1);
  for (int32_t i = part.begin; i < part.end; ++i) {
    const uint32_t number = messages.SubjectNumberOf(i);
    const int32_t previous = part.lastOf[number];
    messages.At(i).prevInThread = previous;
    if (previous != -1) {
      messages.At(previous).nextInThread = i;
    } else {
      part.firstOf[number] = i;
    }
    part.lastOf[number] = i;
  }
}

// Links, subject by subject, each part's first message to the last one of
// the parts before it, which makes the links one pass over the whole file
// makes (LinkBySubjectNumbers).
void LinkAcross(const std::vector<Part>& parts, MessageList& messages, uint32_t subjects) {
  std::vector<int32_t> latest(subjects, -1);  // of each whole-file number, its latest message
  for (const Part& part : parts) {
    if (!part.joined) continue;
    for (uint32_t local = 0; local < part.firstOf.size(); ++local) {
      const int32_t first = part.firstOf[local];
      if (first == -1) continue;  // only messages before the joined ones had it
      int32_t& last = latest[part.numbers[local]];
      if (last != -1) {
        messages.At(first).prevInThread = last;
        messages.At(last).nextInThread = first;
      }
      last = part.lastOf[local];
    }
  }
  messages.ReleaseSubjectNumbers();
  messages.SetLinksMade(true);
}

// Runs task(k) for every joined part k, on a worker for each (those that
// start take the tasks in turn), polling meanwhile. False on an abort
// (once the tasks begun are done).
template <typename Task>
bool OnThreads(std::vector<Part>& parts, const AbortPoll& poll, const ThreadStarter& starter,
               const Task& task) {
  std::vector<size_t> joined;
  for (size_t k = 0; k < parts.size(); ++k) {
    if (parts[k].joined) joined.push_back(k);
  }
  std::atomic<size_t> next{0};
  WorkerGroup workers(starter);
  workers.Spread(
      static_cast<int>(joined.size()),
      [&](const AbortPoll& stopped) {
        for (size_t i = next++; i < joined.size() && !stopped(); i = next++) task(joined[i]);
      },
      poll);
  return workers.Finish(poll);
}

// Waits, numbering the parts before until as their lookups get done,
// until done() holds (asked under the workers' lock); false on an abort.
bool NumberUntil(Numbering& numbering, size_t until, WorkerGroup& workers,
                 const std::function<bool()>& done, const AbortPoll& poll) {
  while (!done()) {
    numbering.Advance(until);
    const auto ready = [&] { return done() || numbering.CanAdvance(until); };
    if (!workers.Await(ready, poll)) return false;
  }
  return true;
}

// Joins the parts in file order, each as soon as its scan is done (the
// later parts are still scanned meanwhile), numbering their subjects as
// they come (see Numbering). Part 0 began at the file's start, so its
// messages are the file's. Each later part's are from the first one that
// starts where the messages so far hand over (the start of the message
// after them): from there a part's scan is the whole scan. A part that does
// not hold that start began inside a header block and is scanned again
// from it. The scans and the lookups run on the workers. False on an abort.
bool JoinParts(MessageFile& file, const Settings& settings, std::vector<Part>& parts,
               Numbering& numbering, WorkerGroup& workers, MessageList& messages,
               const AbortPoll& poll) {
  int64_t next = 0;
  // The last message joined, while its body runs on into the parts after:
  // its line ends so far.
  int open = -1;
  IndexScanner::BodyCount body;
  for (size_t k = 0; k < parts.size() && next >= 0; ++k) {  // next < 0: the data ended
    Part& part = parts[k];
    const auto isScanned = [&part] { return part.scanned.load(std::memory_order_acquire); };
    if (!NumberUntil(numbering, k, workers, isScanned, poll)) return false;
    if (open >= 0) {
      const IndexScanner::BodyCount& lead = part.scanner->Lead();
      body.ends += lead.ends;
      if (lead.stop == IndexScanner::BodyCount::Stop::Limit) continue;  // it runs over the part
      body.stop = lead.stop;
      body.lastLineEnded = lead.lastLineEnded;
      messages.At(open).bodyLines = body.BodyLines();
      open = -1;
      next = lead.stop == IndexScanner::BodyCount::Stop::Separator ? lead.at : -1;
      if (next < 0) break;
    }
    if (next >= part.until) continue;  // one message runs over the whole part
    int first = part.from == 0 ? 0 : FindStart(part.messages, next);
    if (first < 0) {
      part.scanner = std::make_unique<IndexScanner>(file, settings, next);
      part.messages = MessageList();
      part.next = part.scanner->ScanPart(true, part.until, part.messages, poll);
      if (part.scanner->Aborted()) return false;
      part.scanner->ReleaseBuffer();
      first = 0;
    }
    // A second scan that found no message (its bytes read otherwise the
    // second time: a read failed or the file was cut short) ends the data.
    if (part.messages.Count() == 0) break;
    part.joined = true;
    part.first = first;
    if (part.messages.HasSubjectNumbers()) {
      FindFirstSeen(part);
      numbering.Start(k, workers, poll);
    }
    part.begin = messages.Count();
    messages.MoveFrom(part.messages, first);
    part.end = messages.Count();
    next = part.next;
    if (part.scanner->OpenEnds() >= 0) {
      open = part.end - 1;
      body.ends = part.scanner->OpenEnds();
    }
  }
  return true;
}

// Once the parts are joined: numbers the subjects of those whose lookups
// were still running as the lookups end, then links the threads, within
// each part on threads, then across the parts. False on an abort.
bool LinkParts(std::vector<Part>& parts, Numbering& numbering, WorkerGroup& workers,
               MessageList& messages, const AbortPoll& poll, const ThreadStarter& starter) {
  if (!messages.HasSubjectNumbers()) return true;
  const auto numbered = [&] { return numbering.Numbered(parts.size()); };
  if (!NumberUntil(numbering, parts.size(), workers, numbered, poll)) return false;
  for (Part& part : parts) {
    if (part.joined) part.scanner.reset();  // its subject table is done with (and its scan)
  }
  const auto link = [&parts, &messages](size_t k) { LinkWithin(parts[k], messages); };
  if (!OnThreads(parts, poll, starter, link)) return false;
  LinkAcross(parts, messages, numbering.Count());
  return true;
}

}  // namespace

bool LoadInParts(MessageFile& file, const Settings& settings, MessageList& messages,
                 const AbortPoll& poll, int parts, int64_t minimumPartBytes,
                 const ThreadStarter& starter) {
  const int64_t size = file.Size();
  const int64_t perPart = std::max<int64_t>(minimumPartBytes, kPageBytes);
  const int count = static_cast<int>(std::clamp<int64_t>(size / perPart, 1, std::max(parts, 1)));
  std::vector<Part> split(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    Part& part = split[static_cast<size_t>(k)];
    part.from =
        size / count * k / static_cast<int64_t>(kPageBytes) * static_cast<int64_t>(kPageBytes);
    part.scanner = std::make_unique<IndexScanner>(file, settings, part.from);
  }
  for (int k = 0; k < count; ++k) {
    split[static_cast<size_t>(k)].until = k + 1 < count ? split[static_cast<size_t>(k) + 1].from
                                                        : std::numeric_limits<int64_t>::max();
  }
  // A worker for every part (those that start take the parts in file
  // order; with none, they are scanned here first); once the join ends (or
  // is aborted), the scans still running are stopped.
  Numbering numbering(split);
  WorkerGroup workers(starter);
  std::atomic<size_t> nextScan{0};
  const auto scan = [&](const AbortPoll& stopped) {
    for (size_t k = nextScan++; k < split.size() && !stopped(); k = nextScan++) {
      Part& part = split[k];
      part.next = part.scanner->ScanPart(false, part.until, part.messages, stopped);
      part.scanner->ReleaseBuffer();  // its memory goes while the other parts are scanned
      workers.Publish([&part] { part.scanned.store(true, std::memory_order_release); });
    }
  };
  workers.Spread(count, scan, poll);
  const bool joined = JoinParts(file, settings, split, numbering, workers, messages, poll) &&
                      LinkParts(split, numbering, workers, messages, poll, starter);
  workers.Stop();
  workers.Join();
  // An abort the scans saw last, after their work was done, still ends the load.
  return !joined || workers.Aborted();
}

}  // namespace tamrix
