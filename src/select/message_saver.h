// Saving the current or the marked messages to a text file.
#pragma once

#include <string>

#include "msgbase/message_entry.h"
#include "msgbase/message_file.h"
#include "select/command_context.h"
#include "select/output_file.h"

namespace tamrix {

// Writes the entry's totalLines lines from its startPos to output, each
// line whole (however long) followed by CR LF. Moves the file's read
// position. Stops at the first failed write and returns false.
bool WriteMessage(const MessageEntry& entry, MessageFile& file, OutputFile& output);

// When failed: shows "File write error :-( Press key..." on the status
// bar, waits for one key and shows the position text again. Returns failed.
bool ReportWriteError(bool failed, const CommandContext& context);

// The W command: asks Marked or Current (only when a message is marked),
// the file name (editing outputName in place) and, for an existing file,
// Append or Overwrite; Esc at any of them ends it with nothing written.
// Then writes the current message, or every marked message of the current
// view in view order, and reports any failure. The message file itself is
// never written: naming it is a write error. Works in every view and
// changes no position, selection or mark.
void SaveCommand(const CommandContext& context, std::string& outputName);

}  // namespace tamrix
