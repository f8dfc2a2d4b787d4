// Following a reply to the message it answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "msgbase/message_file.h"
#include "msgbase/message_list.h"
#include "msgbase/reply_keys.h"

namespace tamrix {

// The value of message's kludge of kind, read from the file (the kludge
// lines that open its body, after a first AREA line), or nullopt when it
// has none.
std::optional<std::string> ReadKludgeValue(MessageFile& file, const MessageEntry& entry,
                                           ReplyKludge kind);

// The message that message answers: the first other in the file whose MSGID
// value equals message's REPLY value (each candidate's key matched, then
// its value read and compared), or -1 when none does or the keys were not
// taken. message must lie in 0 to Count() - 1.
int32_t RepliedMessage(const MessageList& messages, MessageFile& file, int32_t message);

}  // namespace tamrix
