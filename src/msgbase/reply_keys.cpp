#include "msgbase/reply_keys.h"

#include <bit>
#include <cstring>

#include "msgbase/line_ends.h"
#include "msgbase/subject_numbers.h"

namespace tamrix {
namespace {

constexpr char kKludgeStart = '\x01';

std::string_view KludgeName(ReplyKludge kind) {
  return kind == ReplyKludge::MsgId ? std::string_view("\x01MSGID:") : "\x01REPLY:";
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
  size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  size_t last = text.size();
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);  // empty, in place, when all blank
}

uint64_t KeyOfHash(uint64_t hash) { return hash == kNoReplyKey ? 1 : hash; }

// The bytes of word equal to b, each marked by its high bit; exact up to
// the first such byte, which is all that is asked of it.
uint64_t BytesEqual(uint64_t word, char b) {
  constexpr uint64_t kLow = 0x0101010101010101ull;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  const uint64_t x = word ^ (kLow * static_cast<uint8_t>(b));
  return (x - kLow) & ~x & kHigh;
}

// The end of a kludge line: its first CR, LF or 0x1A, or end. The lines
// are short, too short for a vector scan to pay for its start: they are
// read a word at a time.
const char* KludgeLineEnd(const char* p, const char* end) {
  if constexpr (std::endian::native == std::endian::little) {
    for (; end - p >= 8; p += 8) {
      uint64_t word = 0;
      std::memcpy(&word, p, 8);
      const uint64_t ends =
          BytesEqual(word, '\r') | BytesEqual(word, '\n') | BytesEqual(word, kEndOfFileMark);
      if (ends != 0) return p + std::countr_zero(ends) / 8;
    }
  }
  while (p < end && *p != '\r' && *p != '\n' && *p != kEndOfFileMark) ++p;
  return p;
}

// The key of a value at least 8 bytes before end is hashed a word at a
// time (the same hash, read faster).
uint64_t KeyOfValue(std::string_view value, const char* end) {
  const bool wordsReadable = end - (value.data() + value.size()) >= 8;
  return KeyOfHash(wordsReadable ? HashValueOfWords(value.data(), value.size())
                                 : HashValue(value));
}

// Takes the key of line into keys when line is the first MSGID or REPLY
// kludge line met. Both names are seven bytes long.
void TakeKey(std::string_view line, const char* end, ReplyKeys& keys) {
  constexpr size_t kNameSize = 7;
  if (line.size() < kNameSize) return;
  uint64_t* key = nullptr;
  if (std::memcmp(line.data(), KludgeName(ReplyKludge::MsgId).data(), kNameSize) == 0) {
    key = &keys.msgId;
  } else if (std::memcmp(line.data(), KludgeName(ReplyKludge::Reply).data(), kNameSize) == 0) {
    key = &keys.reply;
  }
  if (key != nullptr && *key == kNoReplyKey) *key = KeyOfValue(Trimmed(line.substr(kNameSize)), end);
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
  const bool separatorIsKludge = !separator.empty() && separator.front() == kKludgeStart;
  for (const char* p = begin; p < end && *p == kKludgeStart;) {
    const char* stop = KludgeLineEnd(p, end);
    if (stop == end || *stop == kEndOfFileMark) break;
    const std::string_view line(p, static_cast<size_t>(stop - p));
    if (separatorIsKludge && line.starts_with(separator)) break;
    TakeKey(line, end, keys);
    if (keys.msgId != kNoReplyKey && keys.reply != kNoReplyKey) break;
    p = stop + 1;
    if (*stop == '\r' && p < end && *p == '\n') ++p;
  }
  return keys;
}

}  // namespace tamrix
