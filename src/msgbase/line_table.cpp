#include "msgbase/line_table.h"

#include <algorithm>
#include <new>

#include "platform/usable_cores.h"

namespace tamrix {
namespace {

// FillMarks; or true with no mark appended when it finds no memory for its
// parts, which leaves the marks to the pass in turn (that needs none).
bool FillOnThreads(MessageFile& file, int32_t spacing, int32_t wanted, std::vector<int64_t>& marks,
                   const AbortPoll& poll, const ParallelFill& fill) {
  try {
    return FillMarks(file, marks.back(), spacing, wanted, marks, poll, fill);
  } catch (const std::bad_alloc&) {
    return true;
  }
}

}  // namespace

ParallelFill LineTable::DefaultFill() {
  // Past eight threads the memory's bandwidth, not the cores, sets the pace.
  static const int threads = std::min(UsableCores(), 8);
  return ParallelFill{threads};
}

LineTable::LineTable(int64_t start, int32_t count, int32_t spacing, const ParallelFill& fill)
    : count_(std::max(count, 0)),
      spacing_(std::max({spacing, 1, (count_ - 1) / kMaxMarks + 1})),
      fill_(fill),
      marks_{start} {}

bool LineTable::Reach(MessageFile& file, int32_t line, const AbortPoll& poll) {
  const int32_t needed = MarksOf(std::min(line, count_));
  if (fill_.threads > 1 && needed - Found() >= kParallelMarks &&
      !FillOnThreads(file, spacing_, needed - Found(), marks_, poll, fill_)) {
    return false;
  }
  // What a short pass needs, or what a file that grew holds past the parts.
  while (Found() < needed) {
    file.Seek(marks_.back());
    file.SkipLines(spacing_);
    marks_.push_back(file.Tell());
    if (Found() < needed && poll && poll()) return false;
  }
  return true;
}

void LineTable::Note(int32_t line, int64_t offset) {
  if (line <= count_ && (line - 1) % spacing_ == 0 && (line - 1) / spacing_ == Found()) {
    marks_.push_back(offset);
  }
}

void LineTable::SeekTo(MessageFile& file, int32_t line) {
  line = std::clamp(line, 1, std::max(count_, 1));
  Reach(file, line);
  const int32_t mark = MarksOf(line) - 1;
  file.Seek(marks_[static_cast<size_t>(mark)]);
  file.SkipLines(line - 1 - int64_t{mark} * spacing_);
}

}  // namespace tamrix
