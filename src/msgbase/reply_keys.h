// The keys of the MSGID and REPLY kludge lines of a message ("\x01MSGID:
// value"), which tie a reply to the message it answers. A key is a 64-bit
// hash of the value (blanks around it trimmed), so that the index holds
// 16 bytes per message whatever the values; following a reply confirms
// the match by reading the two values.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tamrix {

enum class ReplyKludge : uint8_t { MsgId, Reply };

// The key of a message without the kludge: no value has it.
inline constexpr uint64_t kNoReplyKey = 0;

struct ReplyKeys {
  uint64_t msgId = kNoReplyKey;
  uint64_t reply = kNoReplyKey;
};

// The value of line when it is a kludge line of kind, blanks trimmed.
std::optional<std::string_view> KludgeValue(std::string_view line, ReplyKludge kind);
// The key of a value; never kNoReplyKey.
uint64_t ReplyKeyOf(std::string_view value);

// Takes the key of line into keys when line is the first MSGID or the
// first REPLY kludge line met (end: where the readable bytes after line
// end); returns whether both keys are taken.
bool TakeReplyKey(std::string_view line, const char* end, ReplyKeys& keys);

}  // namespace tamrix
