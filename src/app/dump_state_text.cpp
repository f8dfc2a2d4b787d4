/*
 * Turns a kept state into a small text of named lines and back. FormatState and ParseState must
 * agree on the names and their order, since the reader takes the lines strictly in turn and
 * searches for none. Parsing is narrow on purpose: numbers, escapes and runs of marks are accepted
 * in little more than the form the writer gives them, and each number is checked against the
 * message count. The first line that does not fit ends the parse with an error and no partial
 * state.
 */
#include "app/dump_state_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <optional>

namespace tamrix {
namespace {

constexpr std::string_view kVersionLine = "tamrix state 1";
// The largest message count kept: the viewer numbers messages in 32 bits.
constexpr int64_t kMostMessages = INT32_MAX;

// The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would be negative
// and count as control characters.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// A backslash doubled and each control character as \xHH, so that the path
// stays on its line whatever it holds.
std::string EscapePath(std::string_view path) {
  std::string text;
  for (const char c : path) {
    if (c == '\\') {
      text += "\\\\";
    } else if (IsControl(c)) {
      std::array<char, 5> hex{};
      // A newline becomes \x0a: four characters and the terminating zero fill the array.
      std::snprintf(hex.data(), hex.size(), "\\x%02x", static_cast<unsigned char>(c));
      text += hex.data();
    } else {
      text += c;
    }
  }
  return text;
}

std::optional<std::string> UnescapePath(std::string_view text) {
  std::string path;
  for (size_t i = 0; i < text.size(); ++i) {
    // EscapePath leaves no raw control character, so one here means the text was not written by
    // it.
    if (IsControl(text[i])) return std::nullopt;
    if (text[i] != '\\') {
      // The look-ahead below cannot throw: i + 1 is at most the size, and substr at the very end
      // gives an empty view, so a lone final backslash falls through to the refusal.
      path += text[i];
    } else if (text.substr(i + 1, 1) == "\\") {
      path += '\\';
      ++i;
    } else if (text.substr(i + 1, 1) == "x" && i + 3 < text.size()) {
      unsigned value = 0;
      const auto [end, error] = std::from_chars(text.data() + i + 2, text.data() + i + 4, value, 16);
      // Both digits must be used up and must give a control character: \x0a passes, while \x41 is
      // refused because the writer leaves a plain A as it is.
      if (error != std::errc{} || end != text.data() + i + 4 || !IsControl(static_cast<char>(value))) {
        return std::nullopt;
      }
      path += static_cast<char>(value);
      // The loop's own step adds one more, which passes all four characters of the escape.
      i += 3;
    } else {
      return std::nullopt;
    }
  }
  // The identity holds a resolved, absolute path, so anything else is damage.
  if (path.empty() || path[0] != '/') return std::nullopt;
  return path;
}

std::string FormatMarks(const std::vector<DumpState::Run>& marks) {
  std::string text;
  for (const DumpState::Run& run : marks) {
    // Each run brings its own leading blank, so no marks give an empty string and the line is the
    // bare word "marks".
    text += ' ' + std::to_string(run.first);
    if (run.last != run.first) text += '-' + std::to_string(run.last);
  }
  return text;
}

// Plain decimal: digits only, no sign, no leading zero, no overflow.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
  // "0" passes, "007" and the empty text do not.
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // With only digits left, what can still fail is the range: 9223372036854775808 is one too many
  // for int64_t.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<uint64_t> ParseHex(std::string_view text) {
  // FormatState pads to 16 lower-case digits. Exactly 16 hex digits always fit 64 bits, so the
  // conversion below needs no check.
  if (text.size() != 16) return std::nullopt;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
  }
  uint64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return value;
}

// Walks the lines of the text, each expected with its name in turn.
class StateReader {
 public:
  // Keeps a view, not a copy: the text must outlive the reader and the views it hands out.
  explicit StateReader(std::string_view text) : rest_(text) {}

  // What follows name on the next line, which must start with it; nullopt
  // when it does not.
  std::optional<std::string_view> After(std::string_view name) {
    const std::optional<std::string_view> line = NextLine();
    if (!line || !line->starts_with(name)) return std::nullopt;
    return line->substr(name.size());
  }
  // The value of the next line, which must be "name value".
  std::optional<std::string_view> Value(std::string_view name) {
    const std::optional<std::string_view> value = After(name);
    // Demands the blank and at least one character after it, so "sizes 5" does not pass for
    // "size".
    if (!value || value->size() < 2 || (*value)[0] != ' ') return std::nullopt;
    return value->substr(1);
  }
  std::optional<std::string_view> NextLine() {
    // Counted before the search, so that an error names the line that was expected even when it is
    // missing.
    ++line_;
    const size_t end = rest_.find('\n');
    // A last line without its newline does not count as a line, which shows up a text that was cut
    // short.
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = rest_.substr(0, end);
    rest_ = rest_.substr(end + 1);
    return line;
  }
  template <typename Number>
  std::optional<Number> NumberOf(std::string_view name) {
    const std::optional<std::string_view> value = Value(name);
    return value ? ParseNumber<Number>(*value) : std::nullopt;
  }
  bool AtEnd() const { return rest_.empty(); }
  int Line() const { return line_; }

 private:
  std::string_view rest_;
  int line_ = 0;
};

// The runs of " 3 7-9 12", each within 1 to count and after the one before
// with a gap; nullopt when any is not.
std::optional<std::vector<DumpState::Run>> ParseMarks(std::string_view text, int64_t count) {
  std::vector<DumpState::Run> marks;
  while (!text.empty()) {
    if (text[0] != ' ') return std::nullopt;
    text.remove_prefix(1);
    // For " 3 7-9 12" the items are "3", "7-9" and "12"; the last has no blank after it, and
    // substr then takes all that is left. Each pass leaves the next blank at the front, where the
    // loop expects it.
    const std::string_view item = text.substr(0, text.find(' '));
    text.remove_prefix(item.size());
    const size_t dash = item.find('-');
    const std::optional<int64_t> first = ParseNumber<int64_t>(item.substr(0, dash));
    const std::optional<int64_t> last =
        dash == std::string_view::npos ? first : ParseNumber<int64_t>(item.substr(dash + 1));
    // Testing last against count is enough for first too, since the next check makes a written
    // range ascend and a single number is both ends.
    if (!first || !last || *first < 1 || *last > count) return std::nullopt;
    // "5-5" is refused: the writer gives a run of one as "5".
    if (dash != std::string_view::npos && *last <= *first) return std::nullopt;
    // " 3 4" is refused as well, since it would have been written "3-4". The sum cannot overflow,
    // as last is at most count.
    if (!marks.empty() && *first <= marks.back().last + 1) return std::nullopt;
    marks.push_back({*first, *last});
  }
  return marks;
}

Result<KeptState> Damaged(const StateReader& reader) {
  return Error{"line " + std::to_string(reader.Line()) + " is damaged"};
}

bool Within(int64_t number, int64_t low, int64_t high) { return number >= low && number <= high; }

}  // namespace

std::string FormatState(const KeptState& kept) {
  const DumpIdentity& id = kept.identity;
  const DumpState& state = kept.state;
  std::array<char, 17> checksum{};
  std::snprintf(checksum.data(), checksum.size(), "%016" PRIx64, id.checksum);
  // The line order here is the order ParseState reads in; a change to either needs the other, and
  // a new version line if older texts must be told apart.
  return std::string(kVersionLine) + "\npath " + EscapePath(id.path) +
         "\nsize " + std::to_string(id.size) + "\nmtime " + std::to_string(id.modified) +
         "\ndevice " + std::to_string(id.device) + "\ninode " + std::to_string(id.inode) +
         "\nchecksum " + checksum.data() + "\nmessages " + std::to_string(state.messageCount) +
         "\nshown " + std::to_string(state.shown) + "\nhighest " +
         std::to_string(state.highestShown) + "\nbookmark " + std::to_string(state.bookmark) +
         "\nmarks" + FormatMarks(state.marks) + "\n";
}

Result<KeptState> ParseState(std::string_view text) {
  StateReader reader(text);
  KeptState kept;
  DumpIdentity& id = kept.identity;
  DumpState& state = kept.state;
  // An empty text gives nullopt, which also differs from the version line.
  if (reader.NextLine() != kVersionLine) return Error{"unknown version"};
  const std::optional<std::string_view> path = reader.Value("path");
  const std::optional<std::string> unescaped = path ? UnescapePath(*path) : std::nullopt;
  if (!unescaped) return Damaged(reader);
  id.path = *unescaped;
  std::optional<uint64_t> size;
  std::optional<int64_t> modified;
  std::optional<uint64_t> device;
  std::optional<uint64_t> inode;
  std::optional<uint64_t> checksum;
  if (!(size = reader.NumberOf<uint64_t>("size"))) return Damaged(reader);
  if (!(modified = reader.NumberOf<int64_t>("mtime"))) return Damaged(reader);
  if (!(device = reader.NumberOf<uint64_t>("device"))) return Damaged(reader);
  if (!(inode = reader.NumberOf<uint64_t>("inode"))) return Damaged(reader);
  const std::optional<std::string_view> sum = reader.Value("checksum");
  if (!sum || !(checksum = ParseHex(*sum))) return Damaged(reader);
  // The values go in by position, so their order must be that of the fields of DumpIdentity.
  id = {id.path, *size, *modified, *device, *inode, *checksum};
  const std::optional<int64_t> count = reader.NumberOf<int64_t>("messages");
  // Read ahead of the numbers below because it is their upper limit.
  if (!count || *count > kMostMessages) return Damaged(reader);
  state.messageCount = *count;
  const std::optional<int64_t> shown = reader.NumberOf<int64_t>("shown");
  // A dump with no messages is kept with shown at 1, so the limit never falls below 1.
  if (!shown || !Within(*shown, 1, std::max<int64_t>(*count, 1))) return Damaged(reader);
  const std::optional<int64_t> highest = reader.NumberOf<int64_t>("highest");
  if (!highest || !Within(*highest, 0, *count)) return Damaged(reader);
  const std::optional<int64_t> bookmark = reader.NumberOf<int64_t>("bookmark");
  if (!bookmark || !Within(*bookmark, 0, *count)) return Damaged(reader);
  state.shown = *shown;
  state.highestShown = *highest;
  state.bookmark = *bookmark;
  const std::optional<std::string_view> marks = reader.After("marks");
  std::optional<std::vector<DumpState::Run>> runs;
  // After is used instead of Value because the line has nothing behind its name when there are no
  // marks.
  if (!marks || !(runs = ParseMarks(*marks, *count))) return Damaged(reader);
  state.marks = std::move(*runs);
  if (!reader.AtEnd()) return Error{"more lines than a state holds"};
  return kept;
}

}  // namespace tamrix
