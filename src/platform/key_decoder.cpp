#include "platform/key_decoder.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/cp866.h"
#include "platform/keyboard_layout.h"

namespace tamrix {
namespace {

using Kind = InputEvent::Kind;

constexpr std::array<PcKey, 21> kExtendedKeys = {
    pc::kF1,       pc::kF6,       pc::kF7,        pc::kShiftTab, pc::kHome,     pc::kUp,
    pc::kPgUp,     pc::kLeft,     pc::kRight,     pc::kEnd,      pc::kDown,     pc::kPgDn,
    pc::kDelete,   pc::kCtrlLeft, pc::kCtrlRight, pc::kCtrlEnd,  pc::kCtrlHome, pc::kResize,
    pc::kWheelUp, pc::kWheelDown, pc::kClick};

// Bits of a mouse report's button number.
constexpr int kMouseModifiers = 4 | 8 | 16;  // Shift, Alt, Ctrl
constexpr int kMouseMotion = 32;
constexpr int kWheelButton = 64;               // 64 up, 65 down
constexpr int kLongestMouseParameters = 24;    // "<" and three numbers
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

bool IsPrintable(char32_t ch) { return ch >= 0x20 && ch != 0x7F; }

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

// Reads a recorded list of events; None once it is used up.
class RecordedSource : public InputSource {
 public:
  explicit RecordedSource(std::span<const InputEvent> events) : events_(events) {}
  InputEvent Next(bool) override { return Done() ? InputEvent{} : events_[next_++]; }
  bool Done() const { return next_ >= events_.size(); }

 private:
  std::span<const InputEvent> events_;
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

KeyDecoder::KeyDecoder() {
  namespace ck = curses_key;
  bindings_ = {
      {ck::kDown, pc::kDown},     {ck::kUp, pc::kUp},
      {ck::kLeft, pc::kLeft},     {ck::kRight, pc::kRight},
      {ck::kHome, pc::kHome},     {ck::kEnd, pc::kEnd},
      {ck::kA1, pc::kHome},       {ck::kA3, pc::kPgUp},
      {ck::kC1, pc::kEnd},        {ck::kC3, pc::kPgDn},
      {ck::kFind, pc::kHome},     {ck::kSelect, pc::kEnd},
      {ck::kPrevPage, pc::kPgUp}, {ck::kNextPage, pc::kPgDn},
      {ck::kDelete, pc::kDelete}, {ck::kBackspace, pc::kBackspace},
      {ck::kEnter, pc::kEnter},   {ck::kBackTab, pc::kShiftTab},
      {ck::kF0 + 1, pc::kF1},     {ck::kF0 + 6, pc::kF6},
      {ck::kF0 + 7, pc::kF7},     {ck::kResize, pc::kResize},
  };
}

void KeyDecoder::Bind(int code, PcKey key) {
  if (IsPcKey(key)) bindings_[code] = key;
}

PcKey KeyDecoder::Decode(InputSource& source, bool wait) {
  for (;;) {
    const InputEvent event = Read(source, wait);
    if (event.kind == Kind::None) return 0;
    if (const PcKey key = DecodeEvent(event, source); key != 0) return key;
  }
}

std::vector<PcKey> KeyDecoder::DecodeAll(std::span<const InputEvent> events) {
  RecordedSource source(events);
  std::vector<PcKey> keys;
  while (!source.Done() || pushedBack_) {
    if (const PcKey key = Decode(source, true); key != 0) keys.push_back(key);
  }
  return keys;
}

InputEvent KeyDecoder::Read(InputSource& source, bool wait) {
  if (!pushedBack_) return source.Next(wait);
  const InputEvent event = *pushedBack_;
  pushedBack_.reset();
  return event;
}

PcKey KeyDecoder::DecodeEvent(const InputEvent& event, InputSource& source) {
  if (event.kind == Kind::Key) {
    const auto found = bindings_.find(static_cast<int>(event.value));
    return found == bindings_.end() ? 0 : found->second;
  }
  if (event.value == pc::kEsc) return DecodeEscape(source);
  return CharKey(event.value);
}

// Curses has already waited its escape delay when it returns a lone 27, so
// whatever belongs to the same key is read without waiting.
PcKey KeyDecoder::DecodeEscape(InputSource& source) {
  const InputEvent next = Read(source, false);
  if (next.kind == Kind::None) return pc::kEsc;
  if (next.kind == Kind::Char && IsPrintable(next.value)) {
    if (next.value != U'[' && next.value != U'O') return AltKeyFor(next.value);
    return DecodeSequence(source, next.value);
  }
  pushedBack_ = next;
  return pc::kEsc;
}

// A sequence curses does not know: a mouse report, or one such as Alt-Left
// ("ESC [1;3D") on TERM=screen, swallowed so that its tail does not arrive
// as text.
PcKey KeyDecoder::DecodeSequence(InputSource& source, char32_t introducer) {
  std::string parameters;
  bool first = true;
  for (;;) {
    const InputEvent event = Read(source, false);
    if (event.kind == Kind::None) return 0;
    const char32_t ch = event.kind == Kind::Char ? event.value : 0;
    const bool csi = introducer == U'[';
    if (first && csi && ch == U'M') return DecodeX10Mouse(source);
    const bool linuxFunctionKey = first && csi && ch == U'[';  // "ESC [ [ A"
    first = false;
    if ((ch >= 0x20 && ch <= 0x3F) || linuxFunctionKey) {  // parameters, intermediates
      if (parameters.size() <= kLongestMouseParameters) parameters += static_cast<char>(ch);
      continue;
    }
    if (ch >= 0x40 && ch <= 0x7E) {  // the final byte
      const auto report = csi && (ch == U'M' || ch == U'm') ? ParseSgrMouse(parameters)
                                                             : std::nullopt;
      return report ? MouseKey(report->button, report->column, report->row, ch == U'M') : 0;
    }
    pushedBack_ = event;  // not part of a sequence: decoded on its own
    return 0;
  }
}

// "ESC [ M" is followed by the button, the column and the row, each as a
// character 32 above its value; button 3 is a release.
PcKey KeyDecoder::DecodeX10Mouse(InputSource& source) {
  std::array<int, 3> values{};
  for (int& value : values) {
    const InputEvent event = Read(source, false);
    if (event.kind != Kind::Char || event.value < 32) {
      if (event.kind != Kind::None) pushedBack_ = event;
      return 0;
    }
    value = static_cast<int>(std::min<uint32_t>(event.value - 32, kMouseNumberLimit));
  }
  const int button = values[0];
  const bool pressed = (button & kWheelButton) != 0 || (button & 3) != 3;
  return MouseKey(button, values[1], values[2], pressed);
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
