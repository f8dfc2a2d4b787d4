#include "msgbase/reply_keys.h"

#include "msgbase/line_ends.h"
#include "msgbase/subject_numbers.h"

namespace tamrix {
namespace {

constexpr char kKludgeStart = '\x01';

std::string_view KludgeName(ReplyKludge kind) {
  return kind == ReplyKludge::MsgId ? std::string_view("\x01MSGID:") : "\x01REPLY:";
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return text.substr(text.size());  // empty, in place
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

uint64_t KeyOfHash(uint64_t hash) { return hash == kNoReplyKey ? 1 : hash; }

// The key of a value at least 8 bytes before end is hashed a word at a
// time (the same hash, read faster).
void TakeKey(std::string_view line, ReplyKludge kind, const char* end, uint64_t& key) {
  if (key != kNoReplyKey) return;
  const auto value = KludgeValue(line, kind);
  if (!value) return;
  const bool wordsReadable = end - (value->data() + value->size()) >= 8;
  key = KeyOfHash(wordsReadable ? HashValueOfWords(value->data(), value->size())
                                : HashValue(*value));
}

}  // namespace

std::optional<std::string_view> KludgeValue(std::string_view line, ReplyKludge kind) {
  const std::string_view name = KludgeName(kind);
  if (!line.starts_with(name)) return std::nullopt;
  return Trimmed(line.substr(name.size()));
}

uint64_t ReplyKeyOf(std::string_view value) { return KeyOfHash(HashValue(value)); }

ReplyKeys LeadingReplyKeys(const char* begin, const char* end, std::string_view separator) {
  ReplyKeys keys;
  for (const char* p = begin; p < end && *p == kKludgeStart;) {
    const char* stop = FindLineEnd(p, end);
    if (stop == end || *stop == kEndOfFileMark) break;
    const std::string_view line(p, static_cast<size_t>(stop - p));
    if (!separator.empty() && line.starts_with(separator)) break;
    TakeKey(line, ReplyKludge::MsgId, end, keys.msgId);
    TakeKey(line, ReplyKludge::Reply, end, keys.reply);
    if (keys.msgId != kNoReplyKey && keys.reply != kNoReplyKey) break;
    p = stop + 1;
    if (*stop == '\r' && p < end && *p == '\n') ++p;
  }
  return keys;
}

}  // namespace tamrix
