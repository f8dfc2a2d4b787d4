#include "msgbase/opening_kludges.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "msgbase/line_ends.h"
#include "msgbase/message_page.h"

namespace tamrix {
namespace {

constexpr char kKludgeStart = '\x01';
constexpr std::string_view kAreaLine = "AREA:";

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

// Whether the line at p opens with "AREA:" (told before its end is found).
bool OpensWithArea(const char* p, const char* end) {
  return static_cast<size_t>(end - p) >= kAreaLine.size() &&
         std::memcmp(p, kAreaLine.data(), kAreaLine.size()) == 0;
}

}  // namespace

OpeningKludges ReadOpeningKludges(const char* begin, const char* end, std::string_view separator) {
  OpeningKludges found;
  CharsetKludges charset;
  bool keysDone = begin == end || *begin != kKludgeStart;
  for (const char* p = begin; p < end;) {
    if (*p != kKludgeStart && !(p == begin && OpensWithArea(p, end))) break;
    const char* stop = KludgeLineEnd(p, end);
    if (stop == end || *stop == kEndOfFileMark) break;
    const std::string_view line(p, static_cast<size_t>(stop - p));
    if (!separator.empty() && line.starts_with(separator)) break;
    if (!keysDone) keysDone = TakeReplyKey(line, end, found.keys);
    charset.Take(line);
    if (keysDone && charset.Decided()) break;
    p = stop + 1;
    if (*stop == '\r' && p < end && *p == '\n') ++p;
  }
  found.page = charset.Page();
  return found;
}

}  // namespace tamrix
