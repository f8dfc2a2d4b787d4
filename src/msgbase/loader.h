// Indexing the message file into MessageEntry records.
#pragma once

#include "ui/abort_poll.h"
#include "msgbase/message_entry.h"
#include "msgbase/message_file.h"
#include "msgbase/message_list.h"
#include "msgbase/settings.h"

namespace tamrix {

// Reads one message from the read position (the start of its separator
// line) and leaves the position at the next separator line or the end of
// the file. Sets endReached when the file is exhausted after it.
MessageEntry ScanMessage(MessageFile& file, const Settings& settings, bool& endReached);

// Skips the lead lines and appends one entry per message (at least one,
// at most MessageList::kCapacity), polling once per message. Returns
// whether the poll reported an abort.
bool LoadMessages(MessageFile& file, const Settings& settings, MessageList& messages,
                  const AbortPoll& poll);

}  // namespace tamrix
