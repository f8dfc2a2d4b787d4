/*
 * Feeds recorded terminal input to the key decoder and checks the PC keys that come out. Input
 * builds a list of characters, curses codes and pauses; most tests pass it to DecodeAll at once,
 * while SpySource serves it event by event to Decode to show when the decoder is willing to wait.
 * Pauses matter because an escape character may be a key by itself or the start of something
 * longer. The decoder keeps state between calls, namely bound codes, the cell of the last click
 * and a key read too early, so the tests start with a fresh one.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace tamrix {
namespace {

namespace ck = curses_key;

// A recorded input: typed characters, curses key codes and pauses.
struct Input {
  std::vector<InputEvent> events;

  Input& Text(std::u32string_view text) {
    for (const char32_t ch : text) Char(ch);
    return *this;
  }
  Input& Char(char32_t ch) {
    events.push_back(InputEvent::Char(ch));
    return *this;
  }
  Input& Esc() { return Char(27); }
  // "ESC [" and the rest of a control sequence.
  Input& Csi(std::u32string_view rest) { return Esc().Char(U'[').Text(rest); }
  Input& Key(int code) {
    events.push_back(InputEvent::Key(code));
    return *this;
  }
  Input& Pause() {
    // An empty event stands for a read that found nothing, the same value that SpySource returns
    // when its queue is empty.
    events.push_back({});
    return *this;
  }
};

Input Text(std::u32string_view text) { return Input{}.Text(text); }
Input Char(char32_t ch) { return Input{}.Char(ch); }
Input Esc() { return Input{}.Esc(); }
Input Key(int code) { return Input{}.Key(code); }
Input Csi(std::u32string_view rest) { return Input{}.Csi(rest); }

struct Case {
  const char* name;
  Input input;
  std::vector<PcKey> keys;
};

void ExpectDecodes(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    KeyDecoder decoder;
    EXPECT_EQ(decoder.DecodeAll(c.input.events), c.keys) << c.name;
  }
}

// Characters without a CP866 byte vanish without leaving a mark, and so does NUL, since 0 is what
// Decode returns for no key. The different codes that terminals send for Backspace and Enter end
// up as one key each.
TEST(KeyDecoder, TypedCharactersBecomeCp866) {
  ExpectDecodes({
      {"ASCII", Text(U"aZ1 ~"), {'a', 'Z', '1', ' ', '~'}},
      {"Cyrillic", Text(U"Жя Ёё"), {0x86, 0xEF, ' ', 0xF0, 0xF1}},
      {"no CP866 byte", Text(U"aé€☺").Char(0x110000).Text(U"b"), {'a', 'b'}},
      {"NUL", Char(0).Text(U"c"), {'c'}},
      {"Backspace", Char(8).Char(127).Key(ck::kBackspace), {8, 8, 8}},
      {"Enter", Char(13).Char(10).Key(ck::kEnter), {13, 13, 13}},
      {"other control keys", Char(9).Char(1).Char(26), {9, 1, 26}},
  });
}

// Keypad codes such as kA1 and kC3 count as the matching Home, End and page keys. Of the four
// function keys pressed, F2 gives nothing, so only three come out; unknown codes are dropped in
// the same way.
TEST(KeyDecoder, CursesKeysBecomePcScanCodes) {
  ExpectDecodes({
      {"arrows",
       Key(ck::kUp).Key(ck::kDown).Key(ck::kLeft).Key(ck::kRight),
       {pc::kUp, pc::kDown, pc::kLeft, pc::kRight}},
      {"Home", Key(ck::kHome).Key(ck::kA1).Key(ck::kFind), {pc::kHome, pc::kHome, pc::kHome}},
      {"End", Key(ck::kEnd).Key(ck::kC1).Key(ck::kSelect), {pc::kEnd, pc::kEnd, pc::kEnd}},
      {"pages",
       Key(ck::kPrevPage).Key(ck::kA3).Key(ck::kNextPage).Key(ck::kC3),
       {pc::kPgUp, pc::kPgUp, pc::kPgDn, pc::kPgDn}},
      {"function keys",
       Key(ck::kF0 + 1).Key(ck::kF0 + 2).Key(ck::kF0 + 6).Key(ck::kF0 + 7),
       {pc::kF1, pc::kF6, pc::kF7}},
      {"Delete, Shift-Tab", Key(ck::kDelete).Key(ck::kBackTab), {pc::kDelete, pc::kShiftTab}},
      {"unknown codes", Key(999).Key(-5).Key(0).Text(U"a"), {'a'}},
      {"resize", Key(ck::kResize), {pc::kResize}},
  });
}

// What follows the escape without a pause decides its meaning. A letter makes it an Alt key, by
// its place on the keyboard, so Latin a and Cyrillic Ф both give 0x1E00. An unknown sequence is
// swallowed up to its final character: from "[1;3Da" only the a remains. A sequence that is cut
// off gives nothing, but the event that cut it is still decoded.
TEST(KeyDecoder, EscapeIsEscAltOrTheStartOfASequence) {
  ExpectDecodes({
      {"Esc, then a pause", Esc().Pause(), {pc::kEsc}},
      {"Esc at the end", Esc(), {pc::kEsc}},
      {"Esc, pause, x", Esc().Pause().Text(U"x"), {pc::kEsc, 'x'}},
      {"Alt-X",
       Esc().Text(U"x").Esc().Text(U"X").Esc().Text(U"ч").Esc().Text(U"Ч"),
       {pc::kAltX, pc::kAltX, pc::kAltX, pc::kAltX}},
      {"xterm eightBitInput", Text(U"øØ"), {pc::kAltX, pc::kAltX}},
      {"other Alt keys",
       Esc().Text(U"a").Esc().Text(U"Ф").Esc().Text(U"1").Esc().Text(U"0"),
       {0x1E00, 0x1E00, 0x7800, 0x8100}},
      {"Alt with no PC code", Esc().Text(U"!").Esc().Text(U"é").Text(U"b"), {'b'}},
      {"unknown CSI", Esc().Text(U"[1;3Da"), {'a'}},
      {"unknown SS3", Esc().Text(U"O5Dx"), {'x'}},
      {"Linux console", Esc().Text(U"[[Ab"), {'b'}},
      {"sequence cut by a pause", Esc().Text(U"[1").Pause().Text(U"a"), {'a'}},
      {"sequence cut by a key", Esc().Text(U"[").Key(ck::kUp), {pc::kUp}},
      {"sequence cut by Esc", Esc().Text(U"[2").Esc().Pause(), {pc::kEsc}},
      {"Esc Esc", Esc().Esc().Pause(), {pc::kEsc, pc::kEsc}},
      {"Esc Enter", Esc().Char(13), {pc::kEsc, pc::kEnter}},
      {"Esc then a key", Esc().Key(ck::kDown), {pc::kEsc, pc::kDown}},
  });
}

// In the SGR form the first number holds the button, with 4, 8 and 16 added for Shift, Alt and
// Ctrl: 68 is 64 + 4, wheel up, and 89 is 65 + 8 + 16, wheel down. The X10 form adds 32 to each
// value, so the character ` (96) means 64 and # (35) means 3, a release. Only a left press becomes
// a click.
TEST(KeyDecoder, MouseReportsBecomeWheelAndClickKeys) {
  const PcKey up = pc::kWheelUp, down = pc::kWheelDown, click = pc::kClick;
  ExpectDecodes({
      {"SGR wheel", Csi(U"<64;10;5M").Csi(U"<65;1;1M"), {up, down}},
      {"SGR wheel with Shift, Alt, Ctrl", Csi(U"<68;2;2M").Csi(U"<89;2;2M"), {up, down}},
      {"SGR left press, release", Csi(U"<0;3;4M").Csi(U"<0;3;4m"), {click}},
      {"SGR other buttons, motion, sideways wheel",
       Csi(U"<1;3;4M").Csi(U"<2;3;4M").Csi(U"<32;3;4M").Csi(U"<35;5;5M").Csi(U"<66;1;1M").Text(U"a"),
       {'a'}},
      {"X10 wheel, press, release", Csi(U"M`!!").Csi(U"Ma!!").Csi(U"M %&").Csi(U"M#%&"),
       {up, down, click}},
      {"not a report: two numbers, a colon, a sign, huge, four numbers",
       Csi(U"<64;10M").Csi(U"<6:1;1M").Csi(U"<-1;1;1M").Csi(U"<0;1;1000000M").Csi(U"<0;1;1;1M")
           .Text(U"b"),
       {'b'}},
      {"SGR cut by a pause", Csi(U"<64;1").Pause().Text(U"x"), {'x'}},
      {"X10 cut by a pause", Csi(U"M`").Pause().Text(U"x"), {'x'}},
      {"X10 cut by a key", Csi(U"M").Key(ck::kUp), {pc::kUp}},
  });
}

// Reports name the column before the row. In the X10 case $ is 36 and % is 37, which less 32 gives
// column 4 and row 5. Only a left press sets the cell: releases and wheel reports leave it alone,
// and it is 0, 0 before the first click.
TEST(KeyDecoder, AClickGivesItsCell) {
  struct ClickCase {
    const char* name;
    Input input;
    int row;
    int column;
  };
  const ClickCase cases[] = {
      {"SGR", Csi(U"<0;12;7M"), 7, 12},
      {"SGR with Ctrl", Csi(U"<16;255;200M"), 200, 255},
      {"X10", Csi(U"M $%"), 5, 4},
      {"a release keeps the press's cell", Csi(U"<0;2;3M").Csi(U"<0;9;9m"), 3, 2},
      {"the last of two", Csi(U"<0;2;3M").Csi(U"<0;40;20M"), 20, 40},
      {"none", Csi(U"<64;2;3M"), 0, 0},
  };
  for (const ClickCase& c : cases) {
    KeyDecoder decoder;
    decoder.DecodeAll(c.input.events);
    EXPECT_EQ(decoder.ClickRow(), c.row) << c.name;
    EXPECT_EQ(decoder.ClickColumn(), c.column) << c.name;
  }
}

// A binding takes precedence over the built-in meaning of a code, as for Home here. One whose
// target is not a PC key is refused, so code 554 stays unbound and decodes to nothing.
TEST(KeyDecoder, BindAddsCodesThatDeliverPcKeysOnly) {
  KeyDecoder decoder;
  decoder.Bind(553, pc::kCtrlLeft);
  decoder.Bind(554, 0x1234);  // not a PC key
  decoder.Bind(ck::kHome, pc::kCtrlHome);
  EXPECT_TRUE(decoder.IsBound(553));
  EXPECT_FALSE(decoder.IsBound(554));
  EXPECT_EQ(decoder.DecodeAll(Key(553).Key(554).Key(ck::kHome).events),
            (std::vector<PcKey>{pc::kCtrlLeft, pc::kCtrlHome}));
}

// Hands out queued events and records whether each read was asked to wait.
class SpySource : public InputSource {
 public:
  explicit SpySource(const Input& input) : events_(input.events.begin(), input.events.end()) {}
  InputEvent Next(bool wait) override {
    waits.push_back(wait);
    // Returns at once even when asked to wait, so a decoder that reads too far fails the test but
    // does not hang it.
    if (events_.empty()) return {};
    const InputEvent event = events_.front();
    events_.pop_front();
    return event;
  }
  std::vector<bool> waits;

 private:
  std::deque<InputEvent> events_;
};

// Once the escape has arrived, the next read must not wait, or a lone Esc would show only after
// another key.
TEST(KeyDecoder, WaitsOnlyForTheFirstEventOfAKey) {
  KeyDecoder decoder;
  SpySource altX(Esc().Text(U"x"));
  EXPECT_EQ(decoder.Decode(altX, true), pc::kAltX);
  EXPECT_EQ(altX.waits, (std::vector<bool>{true, false}));

  SpySource dropped(Text(U"éa"));  // a dropped character does not end a waiting read
  EXPECT_EQ(decoder.Decode(dropped, true), 'a');

  SpySource idle(Input{});
  EXPECT_EQ(decoder.Decode(idle, false), 0);
  EXPECT_EQ(idle.waits, (std::vector<bool>{false}));

  SpySource escDown(Esc().Key(ck::kDown));  // the key read after Esc is kept for the next call
  EXPECT_EQ(decoder.Decode(escDown, false), pc::kEsc);
  EXPECT_EQ(decoder.Decode(escDown, false), pc::kDown);
  EXPECT_EQ(decoder.Decode(escDown, false), 0);
}

// A character fills only the low byte and a scan code only the high byte. 0x4701 has something in
// both and is refused, while 0x0100 and 0x1C00 have the right form but are not among the known
// codes.
TEST(IsPcKey, AcceptsCharactersAndKnownScanCodesOnly) {
  for (const PcKey key : {PcKey{1}, PcKey{'a'}, PcKey{0xFF}, pc::kHome, pc::kCtrlEnd, pc::kAltX,
                          PcKey{0x1E00}, PcKey{0x8300}, pc::kResize, pc::kWheelUp,
                          pc::kWheelDown, pc::kClick}) {
    EXPECT_TRUE(IsPcKey(key)) << std::hex << key;
  }
  for (const PcKey key : {PcKey{0}, PcKey{0x4701}, PcKey{0x0100}, PcKey{0x9900}, PcKey{0x1C00}}) {
    EXPECT_FALSE(IsPcKey(key)) << std::hex << key;
  }
}

// Random input, heavy in escapes and sequence bytes: whatever arrives, only
// PC keys come out.
TEST(KeyDecoder, RandomInputGivesOnlyPcKeys) {
  // The fixed seed repeats the same rounds, so a reported round can be run again.
  std::mt19937 random(866);
  const auto pick = [&random](uint32_t bound) { return static_cast<uint32_t>(random() % bound); };
  const std::u32string special = U"\x1b[O;1~Dxчø\r\n<M`";
  for (int round = 0; round < 2000; ++round) {
    Input input;
    const uint32_t length = pick(24);
    for (uint32_t i = 0; i < length; ++i) {
      switch (pick(6)) {
        case 0:
          input.Char(special[pick(static_cast<uint32_t>(special.size()))]);
          break;
        case 1:
          input.Char(pick(0x80));
          break;
        case 2:
          // The range up to 0x4FF takes in the Cyrillic letters, which ASCII alone would never
          // reach.
          input.Char(pick(0x500));
          break;
        case 3:
          // Takes the full 32 bits, so most of these values lie beyond the end of Unicode.
          input.Char(random());
          break;
        case 4:
          input.Key(static_cast<int>(pick(0x300)));
          break;
        default:
          // Pauses are as likely as each other kind of event, so sequences are often cut in the
          // middle.
          input.Pause();
          break;
      }
    }
    KeyDecoder decoder;
    for (const PcKey key : decoder.DecodeAll(input.events)) {
      ASSERT_TRUE(IsPcKey(key)) << "round " << round << " key " << std::hex << key;
    }
  }
}

}  // namespace
}  // namespace tamrix
