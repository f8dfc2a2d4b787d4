#include "search/plain_lines.h"

#include <bit>

#include "msgbase/line_ends.h"
#include "platform/simd/dispatch.h"

namespace tamrix {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';

// The whole steps of kLineStep bytes from begin in which every CR is
// followed by an LF, every LF follows a CR and no 0x1A is, as long as the
// lines they end stay fewer than maxLines: whole is moved on to the end of
// the last of those lines, and lines counts them. A step that is not so
// (or the step of line maxLines) is left to the byte-wise look.
struct CrLfStepsKernel {
  template <typename V>
  TAMRIX_KERNEL static void Run(const char* begin, const char* end, int64_t maxLines,
                                const char*& whole, int64_t& lines) {
    uint64_t crBefore = 0;  // the byte before the step is a CR
    for (const char* p = begin; end - p >= kLineStep; p += kLineStep) {
      uint64_t cr = 0;
      uint64_t lf = 0;
      uint64_t endMark = 0;
      for (int k = 0; k < kLineStep / V::kLanes; ++k) {
        const V bytes = V::Load(p + V::kLanes * k);
        const int shift = V::kLanes * k;
        cr |= (bytes == V::Splat(kCr)).Bits() << shift;
        lf |= (bytes == V::Splat(kLf)).Bits() << shift;
        endMark |= (bytes == V::Splat(kEndOfFileMark)).Bits() << shift;
      }
      if (endMark != 0 || lf != (cr << 1 | crBefore)) return;
      const int ends = std::popcount(lf);
      if (lines + ends >= maxLines) return;
      lines += ends;
      if (lf != 0) whole = p + kLineStep - std::countl_zero(lf);
      crBefore = cr >> (kLineStep - 1);
    }
  }
};

}  // namespace

size_t PlainLines(std::string_view bytes, int64_t maxLines, int64_t& lines) {
  lines = 0;
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  const char* whole = begin;  // the end of the last whole line
  simd::Run<CrLfStepsKernel>(begin, end, maxLines, whole, lines);
  const char* p = whole;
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
