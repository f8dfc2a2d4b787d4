// The save command: its questions and prompt on the status bar, the
// writing (WriteMessage, WriteMarked) and the report of a failure.
#pragma once

#include <string>

#include "app/commands/command_context.h"

namespace tamrix {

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
