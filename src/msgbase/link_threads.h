// Chaining the messages of each subject into a thread in file order.
#pragma once

#include "msgbase/message_file.h"
#include "msgbase/message_list.h"
#include "msgbase/settings.h"
#include "platform/abort_poll.h"

namespace tamrix {

// Sets prevInThread and nextInThread of every message: each message is
// linked to the previous and next later message with the same Subj value.
// Polls once per message while collecting subjects (an abort there links
// nothing) and once per message index while chaining (an abort there
// leaves the threads whose head had its turn complete). The links must be
// as the loader leaves them: made already (LinksMade), or else nextInThread
// -1 and prevInThread -1 or the message's subject number; an empty list is
// left alone. Reads each subject from the file only when the loader took
// none. Time linear in the number of messages. Once every thread is linked,
// the list says so.
void LinkThreads(MessageList& messages, MessageFile& file, const Settings& settings,
                 const AbortPoll& poll);

// Turns the subject numbers the messages hold into their links: each
// message to the previous and the next message of the same number. The
// loader calls it once the numbers are all taken, so that LinkThreads
// only confirms the links (in time linear in the number of messages).
void LinkBySubjectNumbers(MessageList& messages);

}  // namespace tamrix
