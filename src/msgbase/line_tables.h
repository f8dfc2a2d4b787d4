// The line tables of the bodies shown last, so that going back to one of
// them, or laying the screen out again, does not find its lines again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "msgbase/line_table.h"
#include "msgbase/message_file.h"

namespace tamrix {

class LineTables {
 public:
  static constexpr size_t kKept = 4;

  // The table of the run of count lines at start of file: a kept one, or a
  // new one, kept in place of the one used longest ago. The tables of
  // another file are dropped first.
  LineTable& For(const MessageFile& file, int64_t start, int32_t count);

 private:
  const MessageFile* file_ = nullptr;
  std::deque<std::unique_ptr<LineTable>> tables_;  // the latest first
};

}  // namespace tamrix
