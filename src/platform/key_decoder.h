// Turns what a curses terminal reports (key codes and typed characters) into
// PC keys. Pure: it reads events from an InputSource, so it runs without a
// terminal, in unit tests and fuzzers alike.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "platform/keyboard.h"

namespace tamrix {

// One result of a curses read (get_wch).
struct InputEvent {
  enum class Kind : uint8_t {
    None,  // nothing to read (a non-waiting read found no input)
    Char,  // value is a typed Unicode character
    Key,   // value is a curses key code
  };
  Kind kind = Kind::None;
  uint32_t value = 0;

  static InputEvent Char(char32_t ch) { return {Kind::Char, static_cast<uint32_t>(ch)}; }
  static InputEvent Key(int code) { return {Kind::Key, static_cast<uint32_t>(code)}; }
  bool operator==(const InputEvent&) const = default;
};

// Where the decoder reads events from.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // The next event. With wait false it returns a None event at once when
  // no input is pending; with wait true it blocks (None then means the
  // read failed).
  virtual InputEvent Next(bool wait) = 0;
};

// The standard curses key codes the decoder knows (the values of
// <curses.h>; the terminal back end checks that they agree).
namespace curses_key {
inline constexpr int kDown = 0402, kUp = 0403, kLeft = 0404, kRight = 0405, kHome = 0406;
inline constexpr int kBackspace = 0407, kF0 = 0410, kDelete = 0512, kNextPage = 0522;
inline constexpr int kPrevPage = 0523, kEnter = 0527, kA1 = 0534, kA3 = 0535, kC1 = 0537;
inline constexpr int kC3 = 0540, kBackTab = 0541, kEnd = 0550, kFind = 0552, kSelect = 0601;
inline constexpr int kResize = 0632;
}  // namespace curses_key

// True for every key the decoder can deliver: a character 1-255, one of the
// extended keys of pc::, a PC Alt+letter/digit/punctuation scan code,
// pc::kResize or a mouse key.
bool IsPcKey(PcKey key);

// The PC key for Alt with a character: Latin letters, digits and the
// punctuation keys give their PC Alt scan code, Cyrillic letters that of the
// key they share in the Russian layout (so Alt-ч is Alt-X). 0 for others.
PcKey AltKeyFor(char32_t ch);

class KeyDecoder {
 public:
  // Knows the standard curses codes: arrows, Home, End (and keypad A1, A3,
  // C1, C3, Find, Select), PgUp, PgDn, Delete, Backspace, Enter, Shift-Tab,
  // F1, F6, F7 and the resize event.
  KeyDecoder();

  // Makes a curses key code deliver key (codes defined at run time, such as
  // the Ctrl-arrow capabilities and sequences the back end adds itself).
  void Bind(int code, PcKey key);
  bool IsBound(int code) const { return bindings_.contains(code); }

  // Reads events until they form a key and returns it. Returns 0 when the
  // source has nothing (a None event where a key would start). Events that
  // form no key are consumed: characters without a CP866 byte, unknown key
  // codes, unknown escape sequences. An Esc (27) is followed by a non-waiting
  // read: nothing means Esc; a printable character means Alt with it; '[' or
  // 'O' start an unknown CSI/SS3 sequence, swallowed through its final byte;
  // anything else means Esc, and that event is decoded next.
  //
  // Mouse reports, in SGR form ("ESC [ < b ; x ; y M") and in X10 form
  // ("ESC [ M" and three characters), become pc::kWheelUp and
  // pc::kWheelDown for the wheel and pc::kClick for a press of the left
  // button, whatever Shift, Alt or Ctrl are held; releases, motion and the
  // other buttons give nothing.
  PcKey Decode(InputSource& source, bool wait);

  // The cell of the last pc::kClick decoded (1-based); 0 before any.
  int ClickRow() const { return clickRow_; }
  int ClickColumn() const { return clickColumn_; }

  // Decodes a recorded sequence of events, a None event standing for a pause
  // in the input; the keys in order.
  std::vector<PcKey> DecodeAll(std::span<const InputEvent> events);

 private:
  InputEvent Read(InputSource& source, bool wait);
  PcKey DecodeEvent(const InputEvent& event, InputSource& source);
  PcKey DecodeEscape(InputSource& source);
  PcKey DecodeSequence(InputSource& source, char32_t introducer);
  PcKey DecodeX10Mouse(InputSource& source);
  PcKey MouseKey(int button, int column, int row, bool pressed);

  std::map<int, PcKey> bindings_;
  int clickRow_ = 0;
  int clickColumn_ = 0;
  std::optional<InputEvent> pushedBack_;  // read ahead after an Esc, decoded next
};

}  // namespace tamrix
