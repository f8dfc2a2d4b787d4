// The note after a pass over all messages that found the file shorter than
// the index says: what the pass counted or wrote lacks the messages cut
// off, so the user is told at once, on the status bar, before its outcome.
#pragma once

#include "app/commands/command_context.h"

namespace tamrix {

// Whether the file now ends before the last message's body begins.
bool FileShorterThanIndex(const MessageList& messages, const MessageFile& file);

// When the file is shorter than the index: shows "The file has changed
// :-( Press key..." on the status bar, waits for a key and puts the
// position text back. Returns whether it did.
bool ReportFileChange(const CommandContext& context);

}  // namespace tamrix
