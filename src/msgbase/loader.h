// Indexing the message file into MessageEntry records.
#pragma once

#include "msgbase/message_file.h"
#include "msgbase/message_list.h"
#include "msgbase/settings.h"
#include "platform/abort_poll.h"

namespace tamrix {

// Skips the lead lines and appends one entry per message (at least one),
// every message of the file, in one read of the file (see IndexScanner),
// split over the cores the process may use for a file of more than
// kParallelLoadBytes (see LoadInParts). The threads are linked from the
// subjects taken meanwhile (LinkBySubjectNumbers), so that the linking pass
// only confirms the links. Polls once per message and once per chunk of the file read. Returns
// whether the poll reported an abort.
bool LoadMessages(MessageFile& file, const Settings& settings, MessageList& messages,
                  const AbortPoll& poll);

}  // namespace tamrix
