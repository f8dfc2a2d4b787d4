// The pieces of a long message that a save writes as they stand (see
// plain_lines.h), each mapped and checked on a thread of its own one or
// two pieces ahead of the write, so that the writing thread only writes.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>

#include "msgbase/message_file.h"
#include "platform/mapped_piece.h"
#include "platform/worker_group.h"

namespace tamrix {

// Whole lines of the file that are written as they stand, and the mapping
// they are read from (unmapped when the piece goes).
struct CheckedPiece {
  std::unique_ptr<MappedPiece> mapping;
  size_t bytes = 0;
  int64_t lines = 0;

  std::string_view Bytes() const { return mapping->Bytes().substr(0, bytes); }
};

class CheckedPieces {
 public:
  // Pieces checked ahead of the one taken, at most.
  static constexpr size_t kAhead = 1;

  // Starts checking the lines from offset (where a line starts) on, up to
  // maxLines of them, on a thread from starter; with none, each piece is
  // checked when it is taken. The file must have a descriptor.
  CheckedPieces(const MessageFile& file, int64_t offset, int64_t maxLines,
                const ThreadStarter& starter = StartThread);

  // The next piece's lines in turn, from where the last one ended; none
  // once the lines are all taken, or the next line needs a change, runs
  // past the largest piece or cannot be read now (the file is shorter, or
  // was cut short while mapped), and ever after.
  std::optional<CheckedPiece> Next();

 private:
  // Checks the next piece from where the check before ended; none at the
  // end (see Next).
  std::optional<CheckedPiece> Check();
  // Checks pieces in turn into ready_, until the end or the group stops.
  void Work();

  const MessageFile& file_;
  // The checking thread's own (the taking thread's with none).
  int64_t offset_;
  int64_t linesLeft_;
  size_t size_;
  bool ended_ = false;
  bool worker_ = false;
  // Under the group's lock: the pieces checked and not yet taken, and
  // whether the checks have ended.
  std::deque<CheckedPiece> ready_;
  bool checked_ = false;
  WorkerGroup group_;  // last: stopped and joined before the rest goes
};

}  // namespace tamrix
