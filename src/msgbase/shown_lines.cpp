#include "msgbase/shown_lines.h"

#include <algorithm>

namespace tamrix {
namespace {

constexpr std::string_view kSeenBy = "SEEN-BY:";

}  // namespace

bool HiddenWithKludges(std::string_view line) {
  return line.starts_with('\x01') || line.starts_with(kSeenBy);
}

ShownLines::ShownLines(int64_t start, int32_t count, int32_t spacing)
    : count_(std::max(count, 0)), spacing_(std::max(spacing, 1)), nextOffset_(start) {}

bool ShownLines::NextHidden(MessageFile& file) {
  if (file.ReadLinePiece(piece_, kSeenBy.size()) == MessageFile::PieceEnd::More) file.SkipLine();
  return HiddenWithKludges(piece_);
}

void ShownLines::Step(MessageFile& file) {
  const int64_t offset = file.Tell();
  if (!NextHidden(file)) {
    if (found_ % spacing_ == 0) marks_.push_back({offset, static_cast<int32_t>(nextLine_)});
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

bool ShownLines::ReachFileLine(MessageFile& file, int32_t number, const AbortPoll& poll) {
  return Pass(file, poll, [&] { return nextLine_ > number; });
}

int32_t ShownLines::SeekTo(MessageFile& file, int32_t number) {
  Reach(file, number);
  number = std::clamp(number, 1, std::max(found_, 1));
  if (found_ == 0) {  // nothing is shown: where the body ends
    file.Seek(nextOffset_);
    return count_ + 1;
  }
  const Mark& mark = MarkBefore(number);
  file.Seek(mark.offset);
  int32_t fileLine = mark.fileLine;
  for (int32_t toPass = (number - 1) % spacing_;; ++fileLine) {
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
  if (after == marks_.begin()) return 1;  // no shown line comes before it
  const Mark& mark = *(after - 1);
  int32_t shown = static_cast<int32_t>(after - 1 - marks_.begin()) * spacing_ + 1;
  file.Seek(mark.offset);
  for (int32_t fileLine = mark.fileLine; fileLine < number && fileLine <= count_; ++fileLine) {
    if (!NextHidden(file)) ++shown;
  }
  return shown;
}

}  // namespace tamrix
