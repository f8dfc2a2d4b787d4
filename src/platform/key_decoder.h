// Turns the bytes a terminal sends (typed text in the locale's character
// set, the escape sequences of its keys and mouse reports) into PC keys.
// Pure: it reads from a TerminalBytes, so it runs without a terminal, in unit
// tests and fuzzers alike.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace tamrix {

// Where the decoder reads the terminal's bytes from.
class TerminalBytes {
 public:
  enum class Status : uint8_t {
    Data,         // bytes were appended
    Timeout,      // none came in time
    Interrupted,  // a signal ended the wait
    Gone,         // the input has ended for good (the terminal hung up)
  };
  virtual ~TerminalBytes() = default;
  // Appends the bytes that are ready to buffer, waiting at most timeoutMs
  // for the first of them (-1: as long as it takes, 0: not at all).
  virtual Status Read(std::string& buffer, int timeoutMs) = 0;
};

// The bytes a key sends, such as "\033OC" for Right.
struct KeySequence {
  std::string bytes;
  PcKey key;
};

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
  // How long a sequence that has begun may pause before the rest of it
  // arrives, while the program waits for a key.
  static constexpr int kSequencePauseMs = 500;

  // Knows the keys of sequences (those whose key is no PC key are left
  // out). After an Esc, or a part of a known sequence, it waits at most
  // escapeDelayMs for the rest.
  explicit KeyDecoder(std::vector<KeySequence> sequences = {}, int escapeDelayMs = 25);

  // Reads until the bytes form a key and returns it. Returns 0 when no key
  // is there: with wait false when no whole key is ready, with wait true
  // when a signal ended the wait or the input is gone (InputGone).
  //
  // Bytes that form no key are consumed: characters without a CP866 byte,
  // bytes that are no character of the locale, unknown escape sequences.
  // An Esc that a known sequence follows is that key; an Esc that nothing
  // follows within the escape delay is Esc; Esc and a printable character is
  // Alt with it; Esc and '[' or 'O' begin an unknown CSI or SS3 sequence,
  // dropped whole through its final byte whatever its length, even when it
  // arrives in pieces (a piece that keeps the program waiting longer than
  // kSequencePauseMs ends it); Esc and anything else is Esc, and what follows
  // is decoded on its own.
  //
  // Mouse reports, in SGR form ("ESC [ < b ; x ; y M") and in X10 form
  // ("ESC [ M" and three bytes), become pc::kWheelUp and pc::kWheelDown for
  // the wheel and pc::kClick for a press of the left button, whatever Shift,
  // Alt or Ctrl are held; releases, motion and the other buttons give
  // nothing.
  PcKey Decode(TerminalBytes& source, bool wait);

  // The terminal's input has ended for good: no key will come.
  bool InputGone() const { return gone_; }

  // The cell of the last pc::kClick decoded (1-based); 0 before any.
  int ClickRow() const { return clickRow_; }
  int ClickColumn() const { return clickColumn_; }

  // Decodes recorded input: each piece arrives as one read, an empty piece
  // stands for a pause longer than any wait. The keys in order.
  std::vector<PcKey> DecodeAll(std::span<const std::string> pieces);

 private:
  // An escape sequence being dropped, kept from one Decode to the next.
  struct PendingSequence {
    bool active = false;
    bool csi = false;      // introduced by '[' (else by 'O')
    bool first = true;     // no byte after the introducer yet
    int x10Bytes = 0;      // bytes of an X10 mouse report still to come
    std::string parameters;  // as many as a mouse report needs
    int x10Values[3] = {0, 0, 0};
  };
  enum class More : uint8_t { Arrived, None, Stop };
  struct Character;
  struct Match {
    size_t length = 0;  // of the longest known sequence found, 0 for none
    PcKey key = 0;
    bool longer = false;  // the bytes may still become a longer one
  };

  // Reads more bytes waiting at most timeoutMs; Stop when a signal ended
  // the wait or the input is gone.
  More ReadMore(TerminalBytes& source, int timeoutMs);
  std::string_view Unread() const;
  Character CharacterAt(TerminalBytes& source, size_t offset);
  Match MatchSequence() const;
  PcKey DecodeEscape(TerminalBytes& source, bool& stop);
  PcKey DecodeCharacter(TerminalBytes& source, bool& stop);
  // Consumes sequence bytes as they come; the key of a mouse report, or 0.
  PcKey ContinueSequence(TerminalBytes& source, bool wait, bool& stop);
  PcKey SequenceByte(uint8_t byte, bool& ended);
  PcKey MouseKey(int button, int column, int row, bool pressed);

  std::vector<KeySequence> sequences_;
  int escapeDelayMs_;
  std::string buffer_;  // read, not yet decoded from next_
  size_t next_ = 0;
  PendingSequence pending_;
  bool gone_ = false;
  int clickRow_ = 0;
  int clickColumn_ = 0;
};

}  // namespace tamrix
