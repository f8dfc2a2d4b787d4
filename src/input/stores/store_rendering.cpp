/*
 * Builds the dump in buffer_ piece by piece and passes it to the sink in large chunks. Append
 * takes layout and text bytes and may hand a long piece on directly, while AppendField changes
 * names and values to fit one line and only buffers. Both keep last_, the last byte rendered, by
 * which Text knows where a line starts. A caller goes Lead, then Begin to End for each message,
 * then Finish. A sink error or an abort is only recorded on the way, so the caller must ask
 * Stopped to end early.
 */
#include "input/stores/store_rendering.h"

#include <bit>
#include <charconv>
#include <utility>

#include "platform/kept_separators.h"
#include "platform/simd/dispatch.h"

namespace tamrix {
namespace {

constexpr char kEndOfDump = 0x1A;
constexpr char kKludge = 0x01;
constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kAddressColumn = 41;
constexpr size_t kFlushAt = 256 * 1024;  // buffered bytes handed on at a message's end
constexpr size_t kDirect = 64 * 1024;    // a piece this long goes to the sink unbuffered

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The first byte of [p, end) that is one of kStops, or end.
template <char... kStops>
struct FindFirstOfKernel {
  template <typename V>
  TAMRIX_KERNEL static const char* Run(const char* p, const char* end) {
    for (; end - p >= V::kLanes; p += V::kLanes) {
      const V bytes = V::Load(p);
      const uint64_t hits = ((bytes == V::Splat(static_cast<uint8_t>(kStops))) | ...).Bits();
      // Bit i stands for p[i], so the trailing zeros count the distance to the first hit: bits
      // 0b1000 give p + 3.
      if (hits != 0) return p + std::countr_zero(hits);
    }
    while (p < end && ((*p != kStops) && ...)) ++p;
    return p;
  }
};

template <char... kStops>
const char* FindFirstOf(const char* p, const char* end) {
  return simd::Run<FindFirstOfKernel<kStops...>>(p, end);
}

// In a text: NUL ends it, a form feed may begin a separator, 0x1A is left out.
const char* FindTextStop(const char* p, const char* end) {
  return FindFirstOf<'\0', kDefaultSeparator[0], kEndOfDump>(p, end);
}

// In a header field or kludge: NUL ends it, CR and LF become blanks, 0x1A
// is left out.
const char* FindFieldStop(const char* p, const char* end) {
  return FindFirstOf<'\0', '\r', '\n', kEndOfDump>(p, end);
}

// The first byte from p on that is not left out (0x1A), or end.
const char* NextKept(const char* p, const char* end) {
  while (p < end && *p == kEndOfDump) ++p;
  return p;
}

}  // namespace

StoreRendering::StoreRendering(ByteSink sink, AbortPoll poll)
    : sink_(std::move(sink)), poll_(std::move(poll)) {
  buffer_.reserve(kFlushAt + kDirect);
}

void StoreRendering::Hand(std::string_view piece) {
  if (failure_) return;
  if (Result<void> taken = sink_(piece); !taken) failure_ = taken.error();
}

void StoreRendering::Flush() {
  if (buffer_.empty()) return;
  Hand(buffer_);
  buffer_.clear();
}

void StoreRendering::Append(std::string_view bytes) {
  if (bytes.empty()) return;
  last_ = bytes.back();
  if (bytes.size() < kDirect) {
    buffer_.append(bytes);
    return;
  }
  // What is buffered was rendered earlier and must reach the sink before this piece.
  Flush();
  Hand(bytes);
}

void StoreRendering::AppendField(std::string_view field) {
  // Most fields hold none of the bytes to change: they go in one piece.
  const char* p = field.data();
  const char* const end = p + field.size();
  while (p < end) {
    const char* stop = FindFieldStop(p, end);
    buffer_.append(p, static_cast<size_t>(stop - p));
    if (stop == end || *stop == '\0') break;
    if (*stop != kEndOfDump) buffer_ += ' ';
    p = stop + 1;
  }
  if (!buffer_.empty()) last_ = buffer_.back();
}

void StoreRendering::EndLine() { Append(kLineEnd); }

void StoreRendering::Lead(std::string_view line) {
  AppendField(line);
  EndLine();
}

void StoreRendering::Begin(const MessageHeading& heading) {
  Append(kDefaultSeparator);
  Append(" ");
  if (!heading.area.empty()) {
    AppendField(heading.area);
    Append(" ");
  }
  // A uint64_t has at most 20 digits, so to_chars cannot run out of room and its error needs no
  // check.
  char number[24];
  const auto written = std::to_chars(number, number + sizeof number, heading.number);
  Append("#");
  Append(std::string_view(number, static_cast<size_t>(written.ptr - number)));
  EndLine();
  const auto person = [this](std::string_view field, std::string_view name,
                             std::string_view address) {
    // The width is taken as a difference of buffer sizes, which holds only while nothing in
    // between flushes: the field is short and AppendField never hands bytes on.
    const size_t start = buffer_.size();
    Append(field);
    AppendField(name);
    if (!address.empty()) {
      const size_t width = buffer_.size() - start;
      // Columns count from 1, in rendered bytes: an eight-byte field and a ten-byte name make
      // width 18, and 22 blanks put the address at column 41. From width 40 on, one blank parts
      // the two and the address moves right.
      buffer_.append(width + 1 < kAddressColumn ? kAddressColumn - 1 - width : 1, ' ');
      AppendField(address);
    }
    EndLine();
  };
  person("From:   ", heading.from, heading.origin);
  person("To:     ", heading.to, heading.destination);
  Append("Subj:   ");
  AppendField(heading.subject);
  EndLine();
  Append("Date:   ");
  AppendField(heading.date);
  EndLine();
}

void StoreRendering::Kludge(std::string_view name, std::string_view value) {
  buffer_ += kKludge;
  AppendField(name);
  AppendField(value);
  EndLine();
}

void StoreRendering::Kludges(std::string_view block) {
  block = block.substr(0, block.find('\0'));
  size_t at = 0;
  while (at < block.size()) {
    // Searching from at + 1 steps over the marker that opens this kludge, so next lies beyond at
    // and the loop ends. In "\x01" "A" "\x01\x01" "B" the pieces begin at 0, 2 and 3, and the
    // empty one at 2 gives no line.
    size_t next = block.find(kKludge, at + 1);
    if (next == std::string_view::npos) next = block.size();
    const std::string_view kludge = block.substr(at, next - at);
    const std::string_view body = kludge.substr(kludge.front() == kKludge ? 1 : 0);
    if (!body.empty()) Kludge("", body);
    at = next;
  }
}

void StoreRendering::Text(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* stop = FindTextStop(p, end);
    Append(std::string_view(p, static_cast<size_t>(stop - p)));
    if (stop == end || *stop == '\0') break;
    if (*stop == kDefaultSeparator[0] && IsLineEnd(last_)) {
      // Left-out bytes are skipped before the comparison, since a form feed, 0x1A and the
      // separator's second byte would close up into a separator in the dump.
      const char* next = NextKept(stop + 1, end);
      if (next < end && *next == kDefaultSeparator[1]) Append(" ");
    }
    if (*stop != kEndOfDump) Append(std::string_view(stop, 1));
    p = stop + 1;
  }
  // After Begin or a kludge last_ is already a line end, so an empty text adds no line.
  if (!IsLineEnd(last_)) EndLine();
}

void StoreRendering::Line(std::string_view name, std::string_view value) {
  AppendField(name);
  AppendField(value);
  EndLine();
}

void StoreRendering::End() {
  EndLine();
  ++messages_;
  if (buffer_.size() >= kFlushAt) Flush();
  if (messages_ % kPollEvery == 0 && poll_ && poll_()) aborted_ = true;
}

Result<void> StoreRendering::Finish() {
  EndLine();
  Flush();
  if (failure_) return *failure_;
  return {};
}

}  // namespace tamrix
