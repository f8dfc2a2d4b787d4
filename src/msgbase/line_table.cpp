#include "msgbase/line_table.h"

#include <algorithm>

namespace tamrix {

LineTable::LineTable(int64_t start, int32_t count, int32_t spacing)
    : count_(std::max(count, 0)),
      spacing_(std::max({spacing, 1, (count_ - 1) / kMaxMarks + 1})),
      marks_{start} {}

bool LineTable::Reach(MessageFile& file, int32_t line, const AbortPoll& poll) {
  const int32_t needed = MarksOf(std::min(line, count_));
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
