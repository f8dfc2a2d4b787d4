// Copying messages from the message file to an output file, each as its
// own lines.
#pragma once

#include "msgbase/message_entry.h"
#include "msgbase/message_file.h"
#include "search/output_file.h"
#include "search/view_state.h"

namespace tamrix {

inline constexpr size_t kPieceBytes = 256 * 1024;

// Writes the entry's TotalLines(headerLines) lines from its startPos to output, each
// line whole (however long, copied in pieces of at most kPieceBytes) in
// the file's own code page, followed by CR LF. Moves the file's read
// position. Stops at the first failed write and returns false. A message
// that cannot be read back whole (the file has shrunk, a read fails) fails
// the output too: a line that the index found ended by a line end must
// still have one. In a long message that needs no conversion back, the
// lines that are written as they stand (CR LF ends, see plain_lines.h) are
// checked in a mapping of the file, a piece at a time on another thread
// ahead of the write, and written from it; the bytes are the same.
bool WriteMessage(const MessageEntry& entry, uint8_t headerLines, MessageFile& file,
                  OutputFile& output);

// Writes every marked message of the view, in view order, stopping at the
// first failed write. Returns false when a write failed.
bool WriteMarked(const ViewState& view, uint8_t headerLines, MessageFile& file, OutputFile& output);

}  // namespace tamrix
