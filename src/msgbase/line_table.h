// Where the lines of a run of file lines (a message's body) start: the
// offset of every spacing-th line, so that any line of a long run is
// reached by passing over fewer than spacing lines from the nearest mark.
// The marks are found by one pass that goes as far as lines are asked for,
// and can be carried on after it was stopped; a pass over many marks runs
// on several threads.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "msgbase/line_table_fill.h"
#include "msgbase/message_file.h"
#include "platform/abort_poll.h"

namespace tamrix {

class LineTable {
 public:
  static constexpr int32_t kSpacing = 256;
  // Marks a table holds at most (512 KiB of them): a run of more than
  // kSpacing times as many lines has its marks further apart.
  static constexpr int32_t kMaxMarks = 65536;
  // A pass that has at least this many marks to find splits the work over
  // fill's threads; a shorter one is over before they would have started.
  static constexpr int32_t kParallelMarks = 256;

  // The run of count lines (none below 1) from offset start, with a mark
  // every spacing lines (at least 1, and more when kMaxMarks asks for it).
  // Long passes use fill (by default a thread for each usable core, up to
  // eight).
  LineTable(int64_t start, int32_t count, int32_t spacing = kSpacing,
            const ParallelFill& fill = DefaultFill());
  static ParallelFill DefaultFill();

  // Finds the marks up to the one before line (1-based; beyond the run,
  // its last line), polling after each mark found while more are needed.
  // Returns whether they are all found: false when the poll stopped it.
  bool Reach(MessageFile& file, int32_t line, const AbortPoll& poll = nullptr);
  // Whether every mark of the run is found.
  bool Complete() const { return Found() >= MarksOf(count_); }
  // Takes the start of a line read in turn: when it is the next mark to
  // find, it is found without a pass.
  void Note(int32_t line, int64_t offset);
  // Sets the file's read position to the start of line (1 to the count),
  // finding the marks before it first when needed. The lines are those
  // that ReadLine reads one after another from the start.
  void SeekTo(MessageFile& file, int32_t line);

  int64_t Start() const { return marks_.front(); }
  int32_t Count() const { return count_; }
  size_t Marks() const { return marks_.size(); }
  // The start of line k * Spacing() + 1 (k below Marks()).
  int64_t MarkAt(size_t k) const { return marks_[k]; }
  const ParallelFill& Fill() const { return fill_; }
  int32_t Spacing() const { return spacing_; }

 private:
  // The number of marks a run must have for line to be reachable.
  int32_t MarksOf(int32_t line) const { return (std::max(line, 1) - 1) / spacing_ + 1; }
  int32_t Found() const { return static_cast<int32_t>(marks_.size()); }

  int32_t count_;
  int32_t spacing_;
  ParallelFill fill_;
  std::vector<int64_t> marks_;  // marks_[i]: the start of line i * spacing + 1
};

}  // namespace tamrix
