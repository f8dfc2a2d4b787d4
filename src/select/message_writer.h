// Copying messages from the message file to an output file, each as its
// own lines.
#pragma once

#include "msgbase/message_entry.h"
#include "msgbase/message_file.h"
#include "select/output_file.h"
#include "select/view_state.h"

namespace tamrix {

// Writes the entry's totalLines lines from its startPos to output, each
// line whole (however long) in the file's own code page, followed by CR LF. Moves the file's read
// position. Stops at the first failed write and returns false.
bool WriteMessage(const MessageEntry& entry, MessageFile& file, OutputFile& output);

// Writes every marked message of the view, in view order, stopping at the
// first failed write. Returns false when a write failed.
bool WriteMarked(const ViewState& view, MessageFile& file, OutputFile& output);

}  // namespace tamrix
