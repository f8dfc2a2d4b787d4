#include "platform/key_decoder.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <optional>
#include <utility>

#include "platform/cp866.h"
#include "platform/keyboard_layout.h"

namespace tamrix {
namespace {

constexpr uint8_t kEscByte = 27;

constexpr std::array<PcKey, 25> kExtendedKeys = {
    pc::kF1,       pc::kF3,       pc::kShiftF3,   pc::kF6,       pc::kF7,       pc::kShiftTab,
    pc::kHome,     pc::kUp,
    pc::kPgUp,     pc::kLeft,     pc::kRight,     pc::kEnd,      pc::kDown,     pc::kPgDn,
    pc::kDelete,   pc::kCtrlLeft, pc::kCtrlRight, pc::kCtrlEnd,  pc::kCtrlHome, pc::kCtrlPgDn, pc::kCtrlPgUp, pc::kResize,
    pc::kWheelUp, pc::kWheelDown, pc::kClick};

// Bits of a mouse report's button number.
constexpr int kMouseModifiers = 4 | 8 | 16;  // Shift, Alt, Ctrl
constexpr int kMouseMotion = 32;
constexpr int kWheelButton = 64;               // 64 up, 65 down
constexpr size_t kLongestMouseParameters = 24;  // "<" and three numbers
constexpr int kMouseNumberLimit = 100000;      // beyond any screen

// xterm's eightBitInput sends Alt with a character as the character plus
// 0x80, so Alt-x arrives as U+00F8 and Alt-X as U+00D8. Only these two are
// taken as Alt: the rest are letters that other keyboards type.
char32_t EightBitAltX(char32_t ch) { return ch == U'ø' ? U'x' : ch == U'Ø' ? U'X' : 0; }

PcKey CharKey(char32_t ch) {
  switch (ch) {
    case 0:
      return 0;  // Ctrl-Space and the like: no PC character
    case 8:
    case 127:
      return pc::kBackspace;
    case 10:
    case 13:
      return pc::kEnter;
    default:
      break;
  }
  if (ch < 0x80) return static_cast<PcKey>(ch);
  if (EightBitAltX(ch) != 0) return pc::kAltX;
  const int byte = Cp866FromUnicode(ch);
  return byte > 0 ? static_cast<PcKey>(byte) : 0;
}

bool IsPrintable(uint8_t byte) { return byte >= 0x20 && byte != 0x7F; }

// The three numbers of an SGR mouse report's parameters ("<0;12;5").
struct SgrReport {
  int button = 0;
  int column = 0;
  int row = 0;
};
std::optional<SgrReport> ParseSgrMouse(std::string_view parameters) {
  if (parameters.empty() || parameters.front() != '<') return std::nullopt;
  std::array<int, 3> numbers{};
  size_t index = 0;
  bool digits = false;
  for (const char ch : parameters.substr(1)) {
    if (ch == ';' && digits && index + 1 < numbers.size()) {
      ++index;
      digits = false;
    } else if (ch >= '0' && ch <= '9' && numbers[index] < kMouseNumberLimit) {
      numbers[index] = numbers[index] * 10 + (ch - '0');
      digits = true;
    } else {
      return std::nullopt;
    }
  }
  if (index != numbers.size() - 1 || !digits) return std::nullopt;
  return SgrReport{numbers[0], numbers[1], numbers[2]};
}

// Hands out recorded pieces of input. An empty piece is a pause: every
// timed read runs into it until a read without a limit waits it out.
class RecordedSource : public TerminalBytes {
 public:
  explicit RecordedSource(std::span<const std::string> pieces) : pieces_(pieces) {}
  Status Read(std::string& buffer, int timeoutMs) override {
    for (; next_ < pieces_.size() && pieces_[next_].empty(); ++next_) {
      if (timeoutMs >= 0) return Status::Timeout;
    }
    if (next_ >= pieces_.size()) return timeoutMs >= 0 ? Status::Timeout : Status::Gone;
    buffer += pieces_[next_++];
    return Status::Data;
  }

 private:
  std::span<const std::string> pieces_;
  size_t next_ = 0;
};

}  // namespace

bool IsPcKey(PcKey key) {
  const int low = key & 0xFF;
  const int high = key >> 8;
  if (high == 0) return low != 0;
  if (low != 0) return false;
  return std::find(kExtendedKeys.begin(), kExtendedKeys.end(), key) != kExtendedKeys.end() ||
         IsAltScan(static_cast<uint8_t>(high));
}

PcKey AltKeyFor(char32_t ch) {
  if (const char32_t x = EightBitAltX(ch)) ch = x;
  const LayoutKey* key = LayoutKeyFor(ch);
  return key == nullptr ? 0 : static_cast<PcKey>(key->altScan << 8);
}

KeyDecoder::KeyDecoder(std::vector<KeySequence> sequences, int escapeDelayMs)
    : escapeDelayMs_(escapeDelayMs) {
  for (KeySequence& sequence : sequences) {
    const bool usable = sequence.bytes.size() > 1 &&
                        static_cast<uint8_t>(sequence.bytes[0]) == kEscByte &&
                        IsPcKey(sequence.key);
    if (usable) sequences_.push_back(std::move(sequence));
  }
}

std::vector<PcKey> KeyDecoder::DecodeAll(std::span<const std::string> pieces) {
  RecordedSource source(pieces);
  std::vector<PcKey> keys;
  for (PcKey key = Decode(source, true); key != 0 || !gone_; key = Decode(source, true)) {
    if (key != 0) keys.push_back(key);
  }
  return keys;
}

std::string_view KeyDecoder::Unread() const { return std::string_view(buffer_).substr(next_); }

KeyDecoder::More KeyDecoder::ReadMore(TerminalBytes& source, int timeoutMs) {
  if (gone_) return More::None;
  buffer_.erase(0, next_);
  next_ = 0;
  switch (source.Read(buffer_, timeoutMs)) {
    case TerminalBytes::Status::Data:
      return More::Arrived;
    case TerminalBytes::Status::Timeout:
      return More::None;
    case TerminalBytes::Status::Interrupted:
      return More::Stop;
    case TerminalBytes::Status::Gone:
      break;
  }
  gone_ = true;
  return More::None;
}

PcKey KeyDecoder::Decode(TerminalBytes& source, bool wait) {
  for (;;) {
    bool stop = false;
    PcKey key = 0;
    if (pending_.active) {
      key = ContinueSequence(source, wait, stop);
      if (key == 0 && pending_.active) return 0;  // the rest has not come yet
    } else if (next_ < buffer_.size()) {
      const bool escape = static_cast<uint8_t>(buffer_[next_]) == kEscByte;
      key = escape ? DecodeEscape(source, stop) : DecodeCharacter(source, stop);
    } else if (ReadMore(source, wait ? -1 : 0) != More::Arrived) {
      return 0;
    }
    if (key != 0 || stop) return key;
  }
}

// The character that begins at offset of the unread bytes: its length, or 0
// when the bytes are no character (skip is then how many to drop), or when a
// signal ended the wait for the rest of it (skip 0).
struct KeyDecoder::Character {
  char32_t ch = 0;
  size_t length = 0;
  size_t skip = 0;
};

KeyDecoder::Character KeyDecoder::CharacterAt(TerminalBytes& source, size_t offset) {
  for (;;) {
    const std::string_view bytes = Unread().substr(offset);
    if (static_cast<uint8_t>(bytes[0]) < 0x80) return {static_cast<uint8_t>(bytes[0]), 1, 0};
    std::mbstate_t state{};
    wchar_t wide = 0;
    const size_t length = std::mbrtowc(&wide, bytes.data(), bytes.size(), &state);
    if (length == static_cast<size_t>(-1)) return {0, 0, 1};
    if (length != static_cast<size_t>(-2)) return {static_cast<char32_t>(wide), length, 0};
    // Cut short: the rest of a character comes at once, or never.
    switch (ReadMore(source, escapeDelayMs_)) {
      case More::Arrived:
        continue;
      case More::None:
        return {0, 0, bytes.size()};
      case More::Stop:
        return {};
    }
  }
}

PcKey KeyDecoder::DecodeCharacter(TerminalBytes& source, bool& stop) {
  const Character character = CharacterAt(source, 0);
  if (character.length == 0) {
    next_ += character.skip;
    stop = character.skip == 0;
    return 0;
  }
  next_ += character.length;
  return CharKey(character.ch);
}

// The longest known sequence that the unread bytes begin with; whether they
// are also the beginning of a longer one.
KeyDecoder::Match KeyDecoder::MatchSequence() const {
  const std::string_view unread = Unread();
  Match match;
  for (const KeySequence& sequence : sequences_) {
    const std::string_view bytes = sequence.bytes;
    if (unread.starts_with(bytes)) {
      if (bytes.size() > match.length) match = {bytes.size(), sequence.key, match.longer};
    } else if (bytes.size() > unread.size() && bytes.starts_with(unread)) {
      match.longer = true;
    }
  }
  return match;
}

PcKey KeyDecoder::DecodeEscape(TerminalBytes& source, bool& stop) {
  for (;;) {
    const Match match = MatchSequence();
    // Esc alone waits too: what follows within the delay belongs to it.
    const bool waitForMore = match.longer || Unread().size() == 1;
    More more = More::None;
    if (waitForMore && (more = ReadMore(source, escapeDelayMs_)) == More::Arrived) continue;
    if (more == More::Stop) {
      stop = true;
      return 0;
    }
    if (match.length > 0) {
      next_ += match.length;
      return match.key;
    }
    break;
  }
  const std::string_view unread = Unread();
  const uint8_t second = unread.size() > 1 ? static_cast<uint8_t>(unread[1]) : 0;
  if (second == '[' || second == 'O') {
    next_ += 2;
    pending_ = PendingSequence{};
    pending_.active = true;
    pending_.csi = second == '[';
    return 0;
  }
  if (!IsPrintable(second)) {
    next_ += 1;
    return pc::kEsc;
  }
  const Character character = CharacterAt(source, 1);
  if (character.length == 0 && character.skip == 0) {
    stop = true;
    return 0;
  }
  if (character.length == 0) {  // no character: the Esc stands alone
    next_ += 1;
    return pc::kEsc;
  }
  next_ += 1 + character.length;
  return AltKeyFor(character.ch);
}

PcKey KeyDecoder::ContinueSequence(TerminalBytes& source, bool wait, bool& stop) {
  for (;;) {
    if (next_ >= buffer_.size()) {
      const More more = ReadMore(source, wait ? kSequencePauseMs : 0);
      if (more == More::Stop) {
        stop = true;
        return 0;
      }
      if (more == More::None) {
        // Dropped when the program has waited long enough for the rest.
        if (wait || gone_) pending_ = PendingSequence{};
        return 0;
      }
      continue;
    }
    bool ended = false;
    const PcKey key = SequenceByte(static_cast<uint8_t>(buffer_[next_]), ended);
    if (ended) {
      pending_ = PendingSequence{};
      return key;
    }
  }
}

// One byte of the pending sequence, consumed unless it ends the sequence
// without belonging to it.
PcKey KeyDecoder::SequenceByte(uint8_t byte, bool& ended) {
  PendingSequence& s = pending_;
  if (s.x10Bytes > 0) {  // the button, the column and the row, each 32 above its value
    ended = byte < 32;
    if (ended) return 0;
    ++next_;
    s.x10Values[3 - s.x10Bytes] = byte - 32;
    if (--s.x10Bytes > 0) return 0;
    ended = true;
    const int button = s.x10Values[0];
    const bool pressed = (button & kWheelButton) != 0 || (button & 3) != 3;  // 3: a release
    return MouseKey(button, s.x10Values[1], s.x10Values[2], pressed);
  }
  const bool first = std::exchange(s.first, false);
  if (first && s.csi && byte == 'M') {  // "ESC [ M": an X10 mouse report
    ++next_;
    s.x10Bytes = 3;
    return 0;
  }
  const bool linuxFunctionKey = first && s.csi && byte == '[';  // "ESC [ [ A"
  if ((byte >= 0x20 && byte <= 0x3F) || linuxFunctionKey) {     // parameters, intermediates
    ++next_;
    if (s.parameters.size() <= kLongestMouseParameters) s.parameters += static_cast<char>(byte);
    return 0;
  }
  ended = true;
  if (byte < 0x40 || byte > 0x7E) return 0;  // not part of a sequence: decoded on its own
  ++next_;                                  // the final byte
  const auto report =
      s.csi && (byte == 'M' || byte == 'm') ? ParseSgrMouse(s.parameters) : std::nullopt;
  return report ? MouseKey(report->button, report->column, report->row, byte == 'M') : 0;
}

PcKey KeyDecoder::MouseKey(int button, int column, int row, bool pressed) {
  const int base = button & ~kMouseModifiers;
  if (!pressed || (base & kMouseMotion) != 0) return 0;
  if (base == kWheelButton) return pc::kWheelUp;
  if (base == kWheelButton + 1) return pc::kWheelDown;
  if (base != 0 || row < 1 || column < 1) return 0;
  clickRow_ = row;
  clickColumn_ = column;
  return pc::kClick;
}

}  // namespace tamrix
