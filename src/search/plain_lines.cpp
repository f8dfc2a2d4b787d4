#include "search/plain_lines.h"

#include "msgbase/line_ends.h"

namespace tamrix {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

}  // namespace

size_t PlainLines(std::string_view bytes, int64_t maxLines, int64_t& lines) {
  lines = 0;
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  const char* whole = begin;  // the end of the last whole line
  const char* p = begin;
  // Blocks of kLineStep bytes, each line end looked at where the bits put
  // it; one byte more must follow a block for the LF of its last byte.
  while (lines < maxLines && end - p > kLineStep) {
    for (uint64_t bits = LineEndBits(p); bits != 0; bits &= bits - 1) {
      const char* at = p + __builtin_ctzll(bits);
      if (at < whole) continue;  // the LF of a CR LF taken
      if (*at != kCr || at[1] != kLf) return static_cast<size_t>(whole - begin);
      whole = at + 2;
      if (++lines == maxLines) return static_cast<size_t>(whole - begin);
    }
    p += kLineStep;
    if (p < whole) p = whole;
  }
  // The last bytes one at a time.
  for (const char* at = p; at < end && lines < maxLines; ++at) {
    if (at < whole) continue;
    if (*at == kLf || *at == kEndOfFileMark) break;
    if (*at != kCr) continue;
    if (at + 1 == end || at[1] != kLf) break;
    whole = at + 2;
    ++lines;
  }
  return static_cast<size_t>(whole - begin);
}

}  // namespace tamrix
