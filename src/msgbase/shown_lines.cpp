/*
 * Walks the body once from nextOffset_, counting shown lines in found_ and leaving marks from
 * which SeekTo and ShownFrom later reread a short way. Reach and ReachFileLine both drive Pass,
 * which takes one Step per line, while Leap moves the same state over whole table stretches.
 * nextLine_, nextOffset_ and found_ change together, so a stopped pass resumes where it was. The
 * file's read position is shared and is set again before reading.
 */
#include "msgbase/shown_lines.h"

#include <algorithm>
#include <new>

#include "msgbase/line_table_hidden.h"

namespace tamrix {

bool HiddenWithKludges(std::string_view line) {
  return line.starts_with('\x01') || line.starts_with(kSeenByStart);
}

ShownLines::ShownLines(int64_t start, int32_t count, int32_t spacing)
    : count_(std::max(count, 0)), spacing_(std::max(spacing, 1)), marks_{{start, 1, 0}},
      nextOffset_(start) {}

bool ShownLines::NextHidden(MessageFile& file) {
  if (file.ReadLinePiece(piece_, kHidingBytes) == MessageFile::PieceEnd::More) file.SkipLine();
  return HiddenWithKludges(piece_);
}

void ShownLines::AddMark(int64_t offset, int64_t fileLine) {
  // A leap may begin or end on a line already marked; skipping it keeps file lines strictly rising
  // for the searches.
  if (fileLine > marks_.back().fileLine) {
    marks_.push_back({offset, static_cast<int32_t>(fileLine), found_});
  }
}

void ShownLines::Step(MessageFile& file) {
  const int64_t offset = file.Tell();
  if (!NextHidden(file)) {
    // The mark is added before found_ grows, since it stores the shown lines before this one.
    if (found_ - marks_.back().shownBefore >= spacing_) AddMark(offset, nextLine_);
    ++found_;
  }
  ++nextLine_;
  nextOffset_ = file.Tell();
}

template <typename Done>
bool ShownLines::Pass(MessageFile& file, const AbortPoll& poll, const Done& done) {
  if (Complete() || done()) return true;
  file.Seek(nextOffset_);
  for (int32_t sincePoll = 0; !Complete() && !done(); ++sincePoll) {
    if (sincePoll == kPollLines) {
      if (poll && poll()) return false;
      sincePoll = 0;
      file.Seek(nextOffset_);  // the poll may have read the file
    }
    Step(file);
  }
  return true;
}

bool ShownLines::Reach(MessageFile& file, int32_t number, const AbortPoll& poll) {
  return Pass(file, poll, [&] { return found_ >= number; });
}

bool ShownLines::ReachFileLine(MessageFile& file, int32_t number, const AbortPoll& poll,
                               const LineTable* table) {
  if (table != nullptr && !Leap(file, *table, number, poll)) return false;
  return Pass(file, poll, [&] { return nextLine_ > number; });
}

bool ShownLines::Leap(MessageFile& file, const LineTable& table, int32_t number,
                      const AbortPoll& poll) {
  if (number < 1 || count_ == 0 || table.Start() != marks_.front().offset || table.Count() != count_) return true;
  const int64_t spacing = table.Spacing();
  const auto first = static_cast<size_t>((nextLine_ - 1 + spacing - 1) / spacing);
  const size_t last =
      std::min(table.Marks() - 1, static_cast<size_t>((std::min(number, count_) - 1) / spacing));
  if (last < first + kLeapStretches) return true;
  const auto lineOf = [spacing](size_t mark) { return static_cast<int64_t>(mark) * spacing + 1; };
  if (!Pass(file, poll, [&] { return nextLine_ >= lineOf(first); })) return false;
  std::vector<int32_t> hidden;
  try {
    // Nothing of the leap is recorded yet, so a stop here leaves the pass at a valid point.
    if (!CountHiddenLines(file, table, first, last, hidden, poll)) return false;
  } catch (const std::bad_alloc&) {
    return true;  // the lines are then read in turn
  }
  for (size_t mark = first; mark < last; ++mark) {
    // Marks the stretch's start before its shown lines are added to found_.
    AddMark(table.MarkAt(mark), lineOf(mark));
    found_ += static_cast<int32_t>(spacing - hidden[mark - first]);
  }
  nextLine_ = lineOf(last);
  nextOffset_ = table.MarkAt(last);
  AddMark(nextOffset_, nextLine_);
  return true;
}

int32_t ShownLines::SeekTo(MessageFile& file, int32_t number) {
  Reach(file, number);
  number = std::clamp(number, 1, std::max(found_, 1));
  if (found_ == 0) {  // nothing is shown: where the body ends
    file.Seek(nextOffset_);
    return count_ + 1;
  }
  // The last mark with fewer shown lines before it than number.
  const Mark& mark = *(std::lower_bound(marks_.begin(), marks_.end(), number,
                                        [](const Mark& m, int32_t n) { return m.shownBefore < n; }) -
                       1);
  file.Seek(mark.offset);
  int32_t fileLine = mark.fileLine;
  // With marks at 0 and 256 shown lines, number 256 starts from the first and passes 255, number
  // 257 starts from the second and passes none. Hidden lines do not use up toPass.
  for (int32_t toPass = number - 1 - mark.shownBefore;; ++fileLine) {
    const int64_t offset = file.Tell();
    if (NextHidden(file) || toPass-- > 0) continue;
    file.Seek(offset);
    return fileLine;
  }
}

int32_t ShownLines::ShownFrom(MessageFile& file, int32_t number) {
  ReachFileLine(file, number);
  const auto after = std::upper_bound(marks_.begin(), marks_.end(), number,
                                      [](int32_t line, const Mark& m) { return line < m.fileLine; });
  if (after == marks_.begin()) return 1;  // no line comes before it
  const Mark& mark = *(after - 1);
  int32_t shown = mark.shownBefore + 1;
  file.Seek(mark.offset);
  // Counts the shown lines between the mark and number; past the body's end the result is one more
  // than the shown total.
  for (int32_t fileLine = mark.fileLine; fileLine < number && fileLine <= count_; ++fileLine) {
    if (!NextHidden(file)) ++shown;
  }
  return shown;
}

}  // namespace tamrix
