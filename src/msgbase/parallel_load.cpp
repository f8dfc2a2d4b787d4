#include "msgbase/parallel_load.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "msgbase/field_value.h"
#include "msgbase/index_scanner.h"
#include "platform/page_buffer.h"

namespace tamrix {
namespace {

struct Part {
  int64_t from = 0;
  int64_t until = 0;  // the next part's from; the last part runs to the end
  std::unique_ptr<IndexScanner> scanner;
  MessageList messages;
  int64_t next = -1;  // where the message after the part's last one starts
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

// Appends the part's messages from first on with their field keys, their
// subject numbers made the whole file's (numbered in the order they first
// appear, as one scan numbers them). Polls once per message; false on an
// abort.
bool Append(Part& part, int first, SubjectNumbers& subjects, MessageList& messages,
            const AbortPoll& poll) {
  MessageList& held = part.messages;
  const bool numbered = held.HasSubjectNumbers();
  const SubjectNumbers& local = part.scanner->Subjects();
  std::vector<uint32_t> global(local.Count(), std::numeric_limits<uint32_t>::max());
  for (int i = first; i < held.Count(); ++i) {
    if (numbered) {
      uint32_t& renumbered = global[held.SubjectNumberOf(i)];
      if (renumbered == std::numeric_limits<uint32_t>::max()) {
        renumbered = subjects.NumberOf(local, held.SubjectNumberOf(i));
      }
      held.SetSubjectNumber(i, renumbered);
    }
    if (poll && poll()) return false;
  }
  messages.MoveFrom(held, first);
  return true;
}

// Waits for done, polling every millisecond; false on an abort.
bool Await(const std::atomic<bool>& done, const AbortPoll& poll) {
  while (!done.load(std::memory_order_acquire)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (poll && poll()) return false;
  }
  return true;
}

// Joins the parts in file order, each as soon as its scan is done (the
// later parts are still scanned meanwhile). Part 0 began at the file's
// start, so its messages are the file's. Each later part's are from the
// first one that starts where the messages so far hand over (the start of
// the message after them): from there a part's scan is the whole scan. A
// part that does not hold that start began inside a header block and is
// scanned again from it. False on an abort.
bool JoinParts(MessageFile& file, const Settings& settings, std::vector<Part>& parts,
               const std::vector<std::atomic<bool>>& scanned, MessageList& messages,
               const AbortPoll& poll) {
  SubjectNumbers subjects;
  int64_t next = 0;
  for (size_t k = 0; k < parts.size() && next >= 0; ++k) {  // next < 0: the data ended
    Part& part = parts[k];
    if (!Await(scanned[k], poll)) return false;
    if (next >= part.until) continue;  // one message runs over the whole part
    int first = part.from == 0 ? 0 : FindStart(part.messages, next);
    if (first < 0) {
      part.scanner = std::make_unique<IndexScanner>(file, settings, next);
      part.messages = MessageList();
      part.next = part.scanner->ScanPart(true, part.until, part.messages, poll);
      if (part.scanner->Aborted()) return false;
      first = 0;
    }
    if (part.scanner->ReadError() != 0) file.KeepReadError(part.scanner->ReadError());
    if (!Append(part, first, subjects, messages, poll)) return false;
    next = part.next;
    part = Part();  // its memory goes before the next part is added
  }
  return true;
}

}  // namespace

bool LoadInParts(MessageFile& file, const Settings& settings, MessageList& messages,
                 const AbortPoll& poll, int parts, int64_t minimumPartBytes) {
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
  // Every part on a thread of its own; once the join ends (or is aborted),
  // the scans still running are stopped.
  std::atomic<bool> stop{false};
  const AbortPoll stopped = [&stop] { return stop.load(std::memory_order_relaxed); };
  std::vector<std::atomic<bool>> scanned(split.size());
  std::vector<std::thread> threads;
  for (size_t k = 0; k < split.size(); ++k) {
    threads.emplace_back([&part = split[k], &done = scanned[k], &stopped] {
      part.next = part.scanner->ScanPart(false, part.until, part.messages, stopped);
      part.scanner->ReleaseBuffer();  // its memory goes while the other parts are scanned
      done.store(true, std::memory_order_release);
    });
  }
  const bool joined = JoinParts(file, settings, split, scanned, messages, poll);
  stop = true;
  for (std::thread& thread : threads) thread.join();
  return !joined;
}

}  // namespace tamrix
