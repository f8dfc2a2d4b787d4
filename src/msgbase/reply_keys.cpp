#include "msgbase/reply_keys.h"

#include <cstring>

#include "msgbase/subject_numbers.h"

namespace tamrix {
namespace {

constexpr std::string_view KludgeName(ReplyKludge kind) {
  return kind == ReplyKludge::MsgId ? std::string_view("\x01MSGID:") : "\x01REPLY:";
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

inline std::string_view Trimmed(std::string_view text) {
  size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  size_t last = text.size();
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);  // empty, in place, when all blank
}

uint64_t KeyOfHash(uint64_t hash) { return hash == kNoReplyKey ? 1 : hash; }

// The key of a value at least 8 bytes before end is hashed a word at a
// time (the same hash, read faster).
uint64_t KeyOfValue(std::string_view value, const char* end) {
  const bool wordsReadable = end - (value.data() + value.size()) >= 8;
  return KeyOfHash(wordsReadable ? HashValueOfWords(value.data(), value.size())
                                 : HashValue(value));
}

}  // namespace

std::optional<std::string_view> KludgeValue(std::string_view line, ReplyKludge kind) {
  const std::string_view name = KludgeName(kind);
  if (!line.starts_with(name)) return std::nullopt;
  return Trimmed(line.substr(name.size()));
}

uint64_t ReplyKeyOf(std::string_view value) { return KeyOfHash(HashValue(value)); }

bool TakeReplyKey(std::string_view line, const char* end, ReplyKeys& keys) {
  // Both names are seven bytes long and differ in their second byte.
  constexpr size_t kNameSize = 7;
  uint64_t* key = nullptr;
  if (line.size() >= kNameSize) {
    if (line[1] == 'M' && line.starts_with(KludgeName(ReplyKludge::MsgId))) key = &keys.msgId;
    if (line[1] == 'R' && line.starts_with(KludgeName(ReplyKludge::Reply))) key = &keys.reply;
  }
  if (key != nullptr && *key == kNoReplyKey) *key = KeyOfValue(Trimmed(line.substr(kNameSize)), end);
  return keys.msgId != kNoReplyKey && keys.reply != kNoReplyKey;
}

}  // namespace tamrix
