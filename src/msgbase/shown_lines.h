// Which lines of a message's body a reader sees while kludges are hidden:
// every line but the kludges (first byte 0x01) and the "SEEN-BY:" lines.
// The map is found by one pass over the body that goes only as far as
// lines are asked for and can be carried on after it was stopped, so that
// the first screen of a body of any length is shown at once; it marks
// where every spacing-th shown line starts. Where a line table of the
// body has its marks, the pass can leap over whole stretches of it, their
// hidden lines counted on several threads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/line_table.h"
#include "msgbase/message_file.h"
#include "platform/abort_poll.h"

namespace tamrix {

inline constexpr std::string_view kSeenByStart = "SEEN-BY:";
// The bytes of a line's start that tell whether it is hidden.
inline constexpr size_t kHidingBytes = kSeenByStart.size();

// Whether a line is one hidden with the kludges; a line cut to its first
// few characters answers as the whole line.
bool HiddenWithKludges(std::string_view line);

class ShownLines {
 public:
  static constexpr int32_t kSpacing = 256;
  // Lines passed over between two polls of a long pass.
  static constexpr int32_t kPollLines = 4096;
  // A line table's stretches that a pass leaps over at least; fewer are
  // read in turn sooner than threads would start.
  static constexpr size_t kLeapStretches = 64;

  // The body of count file lines (none below 1) from offset start.
  ShownLines(int64_t start, int32_t count, int32_t spacing = kSpacing);

  // Carries the pass on until shown line number is found or the body
  // ends, polling now and then; false when the poll stopped it first.
  bool Reach(MessageFile& file, int32_t number, const AbortPoll& poll = nullptr);
  // Carries the pass on past file line number (or to the body's end),
  // leaping over the stretches of table (one of the same body) that lie
  // whole before it.
  bool ReachFileLine(MessageFile& file, int32_t number, const AbortPoll& poll = nullptr,
                     const LineTable* table = nullptr);
  bool Complete() const { return nextLine_ > count_; }
  // Whether shown line number is known to exist.
  bool Found(int32_t number) const { return number <= found_; }
  // The shown lines: exact once Complete(); before that the lines not yet
  // known to be hidden, which is never fewer.
  int32_t Count() const { return static_cast<int32_t>(found_ + (count_ - nextLine_ + 1)); }
  int32_t FileLines() const { return count_; }

  // Sets the file's read position to the start of shown line number (1
  // to the count, reached first when needed); returns its file line.
  int32_t SeekTo(MessageFile& file, int32_t number);
  // The first shown line at or after file line number (the pass carried
  // on past it first); Count() + 1 when none is.
  int32_t ShownFrom(MessageFile& file, int32_t number);

 private:
  // A point the pass went by: the start of a file line and the shown
  // lines before it.
  struct Mark {
    int64_t offset;
    int32_t fileLine;
    int32_t shownBefore;
  };
  // Reads the line at the file's position far enough to tell whether it
  // is hidden, and passes over the rest of it.
  bool NextHidden(MessageFile& file);
  // One step of the pass: the line at nextOffset_.
  void Step(MessageFile& file);
  template <typename Done>
  bool Pass(MessageFile& file, const AbortPoll& poll, const Done& done);
  // Leaps from the first mark of table at or after the pass to the last
  // one at or before file line number, when enough stretches lie between.
  bool Leap(MessageFile& file, const LineTable& table, int32_t number, const AbortPoll& poll);
  void AddMark(int64_t offset, int64_t fileLine);

  int32_t count_;
  int32_t spacing_;
  // Ordered; the first at file line 1, then at least every spacing-th
  // shown line and every stretch a leap passed.
  std::vector<Mark> marks_;
  int32_t found_ = 0;        // shown lines before nextLine_
  int64_t nextLine_ = 1;     // the first file line the pass has not read
  int64_t nextOffset_;       // where it starts
  std::string piece_;        // the start of the line read; its storage reused
};

}  // namespace tamrix
