#include "msgbase/opening_kludges.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "msgbase/line_ends.h"
#include "msgbase/message_page.h"

namespace tamrix {
namespace {

constexpr char kKludgeStart = '\x01';

// The line ends (CR, LF, 0x1A) of the bytes before end, found a step of
// kLineStep bytes at a time as the walk comes to them: a few kludge lines
// fit in one step.
class LineEndSteps {
 public:
  LineEndSteps(const char* begin, const char* end) : step_(begin), end_(end) { Load(); }
  // The first line end at or after p, or end; p must not lie before a
  // place asked for earlier.
  const char* From(const char* p) {
    while (p - step_ >= kLineStep) Advance();
    for (uint64_t ahead = bits_ & (~uint64_t{0} << (p - step_));; ahead = bits_) {
      if (ahead != 0) return step_ + std::countr_zero(ahead);
      if (end_ - step_ <= kLineStep) return end_;
      Advance();
    }
  }

 private:
  void Advance() {
    step_ += kLineStep;
    Load();
  }
  // The bits of the step; a step cut by end is read a byte at a time.
  void Load() {
    if (end_ - step_ >= kLineStep) {
      bits_ = LineEndBits(step_);
      return;
    }
    bits_ = 0;
    for (const char* p = step_; p < end_; ++p) {
      if (*p == '\r' || *p == '\n' || *p == kEndOfFileMark) bits_ |= uint64_t{1} << (p - step_);
    }
  }

  const char* step_;
  const char* end_;
  uint64_t bits_ = 0;
};

// Whether the line at p opens with "AREA:" (told before its end is found).
bool OpensWithArea(const char* p, const char* end) {
  return static_cast<size_t>(end - p) >= kAreaLinePrefix.size() &&
         std::memcmp(p, kAreaLinePrefix.data(), kAreaLinePrefix.size()) == 0;
}

}  // namespace

void ReadOpeningKludges(const char* begin, const char* end, std::string_view separator,
                        OpeningKludges& found) {
  found.keys = ReplyKeys{};
  CharsetKludges charset;
  bool keysDone = begin == end || (*begin != kKludgeStart && !OpensWithArea(begin, end));
  LineEndSteps lineEnds(begin, end);
  for (const char* p = begin; p < end;) {
    if (*p != kKludgeStart && !(p == begin && OpensWithArea(p, end))) break;
    const char* stop = lineEnds.From(p);
    if (stop == end || *stop == kEndOfFileMark) break;
    const std::string_view line(p, static_cast<size_t>(stop - p));
    if (!separator.empty() && separator.front() == *p && line.starts_with(separator)) break;
    if (!keysDone) keysDone = TakeReplyKey(line, end, found.keys);
    charset.Take(line);
    if (keysDone && charset.Decided()) break;
    p = stop + 1;
    if (*stop == '\r' && p < end && *p == '\n') ++p;
  }
  found.page = charset.Page();
}

}  // namespace tamrix
