#include "msgbase/reply_parent.h"

#include "msgbase/opening_kludges.h"

namespace tamrix {

std::optional<std::string> ReadKludgeValue(MessageFile& file, const MessageEntry& entry,
                                           ReplyKludge kind) {
  file.Seek(entry.bodyPos);
  std::string line;
  for (int32_t k = 0; k < entry.bodyLines; ++k) {
    file.ReadLine(line);
    if (k == 0 && line.starts_with(kAreaLinePrefix)) continue;
    if (!line.starts_with('\x01')) break;
    if (const auto value = KludgeValue(line, kind)) return std::string(*value);
  }
  return std::nullopt;
}

int32_t RepliedMessage(const MessageList& messages, MessageFile& file, int32_t message) {
  if (!messages.HasReplyKeys()) return -1;
  const uint64_t key = messages.ReplyKeysOf(message).reply;
  if (key == kNoReplyKey) return -1;
  const auto reply = ReadKludgeValue(file, messages.At(message), ReplyKludge::Reply);
  if (!reply) return -1;
  for (int32_t k = 0; k < messages.Count(); ++k) {
    if (k == message || messages.ReplyKeysOf(k).msgId != key) continue;
    if (ReadKludgeValue(file, messages.At(k), ReplyKludge::MsgId) == reply) return k;
  }
  return -1;
}

}  // namespace tamrix
