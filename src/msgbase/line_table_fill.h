// Finding a line table's marks on several threads: the bytes after the
// last mark are cut into parts, each thread counts the line starts of the
// parts it takes, and once the count before a part is known the part's
// marks are placed from the bytes it still holds. The lines are those that
// MessageFile reads in turn: a line start follows an LF, or a CR that no
// LF follows; the data ends at the first 0x1A, at the end of the file or
// where a read fails, and a line cut short there still counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "msgbase/message_file.h"
#include "platform/abort_poll.h"
#include "platform/worker_group.h"

namespace tamrix {

struct ParallelFill {
  int threads = 1;
  // Bytes of one part; a multiple of the page size reads fastest.
  size_t partBytes = 256 * 1024;
  // Where the threads come from; when it gives fewer, those that start (or
  // the calling thread) take every part.
  ThreadStarter starter = StartThread;
};

// Appends to marks the start of every spacing-th line after the line that
// starts at from: the line spacing lines on, 2 * spacing lines on and so
// on, wanted of them; a mark beyond the end of the data is where the data
// ends, as a pass that reads the lines in turn finds it. Polls first and
// then about once a millisecond while the threads work, and stops once
// the poll returns true: false then, with the marks found before the stop
// appended. What a thread throws is thrown here once they are all done.
// Appends fewer marks (and returns true) when the file grew since the
// count of its bytes, which the parts cover.
bool FillMarks(MessageFile& file, int64_t from, int32_t spacing, int32_t wanted,
               std::vector<int64_t>& marks, const AbortPoll& poll, const ParallelFill& fill);

// Reads size bytes at offset, fewer where the data ends or a read fails
// (the file keeps the error); the number read.
size_t ReadFully(const MessageFile& file, int64_t offset, char* into, size_t size);

}  // namespace tamrix
