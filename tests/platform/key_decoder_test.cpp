/*
 * Feeds recorded or queued terminal bytes to a KeyDecoder and compares the keys that come out.
 * Most tests give DecodeAll a list of pieces, one per read, in which an empty piece is a pause.
 * Where the length of a wait, a signal or the end of input matters, Decode is called with a
 * QueueSource, which hands out its pieces and notes each timeout. A decoder keeps unfinished bytes
 * between calls, so tests start with a new one, and 0 from Decode means that there is no key yet.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace tamrix {
namespace {

// A few keys as a terminal's entry has them.
std::vector<KeySequence> Sequences() {
  return {{"\033OA", pc::kUp},         {"\033OB", pc::kDown},       {"\033OC", pc::kRight},
          {"\033OD", pc::kLeft},       {"\033[1~", pc::kHome},      {"\033[4~", pc::kEnd},
          {"\033[1;5D", pc::kCtrlLeft}, {"\033[1;5C", pc::kCtrlRight}, {"\033OP", pc::kF1},
          {"\033[Z", pc::kShiftTab},   {"\033[3~", pc::kDelete}};
}

// Recorded input: pieces that each arrive in one read, and pauses longer
// than any wait.
struct Input {
  // An empty string is a pause, so a piece without bytes cannot mean anything else.
  std::vector<std::string> pieces;

  Input& Bytes(const std::string& bytes) {
    pieces.push_back(bytes);
    return *this;
  }
  Input& Pause() {
    pieces.emplace_back();
    return *this;
  }
  // Each byte in a read of its own.
  Input& Trickle(const std::string& bytes) {
    // Builds a string of one character, a count of 1 and the byte.
    for (const char byte : bytes) pieces.emplace_back(1, byte);
    return *this;
  }
};

// Returns a copy, since the Input the reference points to is a temporary that ends with this
// statement.
Input Bytes(const std::string& bytes) { return Input{}.Bytes(bytes); }
Input Trickle(const std::string& bytes) { return Input{}.Trickle(bytes); }

struct Case {
  const char* name;
  Input input;
  std::vector<PcKey> keys;
};

class KeyDecoderTest : public testing::Test {
 protected:
  // Characters of several bytes are read by the locale. If this one is missing, the fatal failure
  // here keeps the test body from running.
  void SetUp() override { ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr); }
  void TearDown() override { std::setlocale(LC_CTYPE, "C"); }

  static void ExpectDecodes(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      // New for each case, so nothing left unfinished by one can change the next.
      KeyDecoder decoder(Sequences());
      EXPECT_EQ(decoder.DecodeAll(c.input.pieces), c.keys) << c.name;
    }
  }
};

TEST_F(KeyDecoderTest, TypedCharactersBecomeCp866) {
  // Characters without a CP866 byte and broken UTF-8 vanish, and the text around them stays.
  // Literals such as "\x80" "b" are split because b is a hex digit and would join the escape. The
  // NUL case gives its length, as the string would otherwise end at once.
  ExpectDecodes({
      {"ASCII", Bytes("aZ1 ~"), {'a', 'Z', '1', ' ', '~'}},
      {"Cyrillic", Bytes("Жя Ёё"), {0x86, 0xEF, ' ', 0xF0, 0xF1}},
      {"Cyrillic a byte at a time", Trickle("Жя"), {0x86, 0xEF}},
      {"no CP866 byte", Bytes("aé€☺b"), {'a', 'b'}},
      {"no UTF-8", Bytes("a\xff\x80" "b\xd0"), {'a', 'b'}},
      {"a character cut by a pause", Bytes("\xd0").Pause().Bytes("b"), {'b'}},
      {"NUL", Bytes(std::string("\0c", 2)), {'c'}},
      {"Backspace", Bytes("\x08\x7f"), {8, 8}},
      {"Enter", Bytes("\r\n"), {13, 13}},
      {"other control keys", Bytes("\t\x01\x1a"), {9, 1, 26}},
  });
}

TEST_F(KeyDecoderTest, KnownSequencesBecomeTheirKeys) {
  // What counts is whether a sequence is completed, not how its bytes were split. One that a pause
  // cuts short yields no key, and the next piece is plain text again.
  ExpectDecodes({
      {"arrows", Bytes("\033OA\033OB\033OD\033OC"), {pc::kUp, pc::kDown, pc::kLeft, pc::kRight}},
      {"longer ones", Bytes("\033[1;5D\033[1;5C\033[1~\033[4~\033[3~"),
       {pc::kCtrlLeft, pc::kCtrlRight, pc::kHome, pc::kEnd, pc::kDelete}},
      {"a byte at a time", Trickle("\033[1;5C\033OP"), {pc::kCtrlRight, pc::kF1}},
      {"a key and text in one read", Bytes("\033[Zq"), {pc::kShiftTab, 'q'}},
      {"cut by a pause: nothing", Bytes("\033[1;5").Pause().Bytes("x"), {'x'}},
  });
}

TEST_F(KeyDecoderTest, EscapeIsEscAltOrTheStartOfASequence) {
  // Cyrillic letters count as the key they share on a Russian keyboard: ч is X, Ф is A. With
  // eightBitInput xterm adds 0x80 to the letter, so x, 0x78, arrives as 0xF8, which is ø. An Esc
  // inside an unfinished sequence drops it and starts anew. After \033[[ one more byte belongs to
  // the sequence, so B goes and b stays.
  ExpectDecodes({
      {"Esc, then a pause", Bytes("\033").Pause(), {pc::kEsc}},
      {"Esc at the end", Bytes("\033"), {pc::kEsc}},
      {"Esc, pause, x", Bytes("\033").Pause().Bytes("x"), {pc::kEsc, 'x'}},
      {"Alt-X", Bytes("\033x\033X\033ч").Trickle("\033Ч"),
       {pc::kAltX, pc::kAltX, pc::kAltX, pc::kAltX}},
      {"xterm eightBitInput", Bytes("øØ"), {pc::kAltX, pc::kAltX}},
      {"other Alt keys", Bytes("\033a\033Ф\0331\0330"), {0x1E00, 0x1E00, 0x7800, 0x8100}},
      {"Alt with no PC code", Bytes("\033!\033éb"), {'b'}},
      {"Esc and no character", Bytes("\033\xff" "b"), {pc::kEsc, 'b'}},
      {"unknown CSI", Bytes("\033[1;3Da"), {'a'}},
      {"unknown SS3", Bytes("\033O5Dx"), {'x'}},
      {"Linux console", Bytes("\033[[Bb"), {'b'}},
      {"cut by a known key", Bytes("\033[2\033OA"), {pc::kUp}},
      {"cut by Esc", Bytes("\033[2\033").Pause(), {pc::kEsc}},
      {"Esc Esc", Bytes("\033\033").Pause(), {pc::kEsc, pc::kEsc}},
      {"Esc Enter", Bytes("\033\r"), {pc::kEsc, pc::kEnter}},
      {"Esc then a key", Bytes("\033\033OB"), {pc::kEsc, pc::kDown}},
  });
}

// However long, and in however many pieces it arrives, nothing of a
// sequence reaches the program; the text after it does.
TEST_F(KeyDecoderTest, AnEscapeSequenceOfAnyLengthIsDroppedWhole) {
  // Ten ones still fit in 32 bits, 200 fit in no integer type, and 100000 bytes outgrow any single
  // piece below. The first sequence looks like a left click in a huge column and must not become
  // one.
  for (const size_t digits : {10u, 200u, 500u, 3000u, 100000u}) {
    const std::string number(digits, '1');
    for (const std::string& sequence : {"\033[<0;" + number + ";5M", "\033[" + number + "~",
                                        "\033O" + number + "P", "\033[<" + number + "m"}) {
      const std::string label = std::to_string(sequence.size()) + " bytes";
      KeyDecoder whole(Sequences());
      EXPECT_EQ(whole.DecodeAll(Bytes(sequence + "a").pieces), std::vector<PcKey>{'a'}) << label;
      for (const size_t piece : {1u, 7u, 256u, 4096u}) {
        Input input;
        // The last piece may be shorter, as substr stops at the end of the sequence.
        for (size_t at = 0; at < sequence.size(); at += piece) input.Bytes(sequence.substr(at, piece));
        input.Bytes("a");
        KeyDecoder pieces(Sequences());
        EXPECT_EQ(pieces.DecodeAll(input.pieces), std::vector<PcKey>{'a'})
            << label << " in pieces of " << piece;
      }
    }
  }
}

// Reads only what it is given (nothing yet: a timeout), and records the
// time each read may wait.
class QueueSource : public TerminalBytes {
 public:
  // The timeout is noted first, so the count starts at 1 and an interruptRead of 0 matches no
  // read. An interrupted read takes nothing from the queue, and Gone is reported only when the
  // queue is empty. Bytes are appended, so what the buffer already holds stays.
  Status Read(std::string& buffer, int timeoutMs) override {
    timeouts.push_back(timeoutMs);
    if (static_cast<int>(timeouts.size()) == interruptRead) return Status::Interrupted;
    if (pieces.empty()) return gone ? Status::Gone : Status::Timeout;
    buffer += pieces.front();
    pieces.pop_front();
    return Status::Data;
  }
  std::deque<std::string> pieces;
  std::vector<int> timeouts;
  bool gone = false;
  int interruptRead = 0;  // the read (counted from 1) that a signal ends
};

// While a pass polls, the rest of a sequence may come at a later poll.
TEST_F(KeyDecoderTest, ASequenceGoesOnAcrossPolls) {
  KeyDecoder decoder(Sequences());
  QueueSource source;
  source.pieces = {"\033[<0;" + std::string(300, '1')};
  // The first poll takes the unfinished report and the others find nothing. None of them gives it
  // up, unlike a pause in recorded input.
  for (int poll = 0; poll < 5; ++poll) EXPECT_EQ(decoder.Decode(source, false), 0);
  source.pieces = {std::string(300, '9'), ";5M", "x"};
  // One call reads through all three pieces: the report's end, dropped for its huge numbers, and
  // then x.
  EXPECT_EQ(decoder.Decode(source, false), 'x');
  EXPECT_EQ(decoder.Decode(source, false), 0);
}

TEST_F(KeyDecoderTest, ASequencePausedLongerThanTheWaitEndsThere) {
  KeyDecoder decoder(Sequences());
  // The pause gives up the report, so its late rest can only be taken as typed text.
  EXPECT_EQ(decoder.DecodeAll(Bytes("\033[<0;12").Pause().Bytes("3;4Mz").pieces),
            (std::vector<PcKey>{'3', ';', '4', 'M', 'z'}));
}

TEST_F(KeyDecoderTest, MouseReportsBecomeWheelAndClickKeys) {
  const PcKey up = pc::kWheelUp, down = pc::kWheelDown, click = pc::kClick;
  // SGR button codes add up: 64 and 65 are the wheel, and Shift adds 4, Alt 8, Ctrl 16, so 68 is
  // 64 + 4 and 89 is 65 + 8 + 16. X10 sends each value plus 32 as one byte: ` is 96, the wheel's
  // 64, and # is 35, a release. Beyond column 95 that byte is no longer ASCII and must not be read
  // as UTF-8.
  ExpectDecodes({
      {"SGR wheel", Bytes("\033[<64;10;5M\033[<65;1;1M"), {up, down}},
      {"SGR wheel with Shift, Alt, Ctrl", Bytes("\033[<68;2;2M\033[<89;2;2M"), {up, down}},
      {"SGR left press, release", Bytes("\033[<0;3;4M\033[<0;3;4m"), {click}},
      {"SGR other buttons, motion, sideways wheel",
       Bytes("\033[<1;3;4M\033[<2;3;4M\033[<32;3;4M\033[<35;5;5M\033[<66;1;1Ma"), {'a'}},
      {"SGR a byte at a time", Trickle("\033[<64;10;5M"), {up}},
      {"X10 wheel, press, release", Bytes("\033[M`!!\033[Ma!!\033[M %&\033[M#%&"),
       {up, down, click}},
      {"X10 beyond column 95", Bytes("\033[M \xff!"), {click}},
      {"not a report: two numbers, a colon, a sign, huge, four numbers",
       Bytes("\033[<64;10M\033[<6:1;1M\033[<-1;1;1M\033[<0;1;1000000M\033[<0;1;1;1Mb"), {'b'}},
      {"SGR cut by a pause", Bytes("\033[<64;1").Pause().Bytes("x"), {'x'}},
      {"X10 cut by a pause", Bytes("\033[M`").Pause().Bytes("x"), {'x'}},
      {"X10 cut by a key", Bytes("\033[M\033OA"), {pc::kUp}},
  });
}

TEST_F(KeyDecoderTest, AClickGivesItsCell) {
  struct ClickCase {
    const char* name;
    std::string input;
    int row;
    int column;
  };
  // SGR gives the column first, so 12;7 is row 7. In X10, $ is 36, column 4, and % is 37, row 5.
  // Cells count from 1, which leaves 0 for no click.
  const ClickCase cases[] = {
      {"SGR", "\033[<0;12;7M", 7, 12},
      {"SGR with Ctrl", "\033[<16;1000;900M", 900, 1000},
      {"X10", "\033[M $%", 5, 4},
      {"a release keeps the press's cell", "\033[<0;2;3M\033[<0;9;9m", 3, 2},
      {"the last of two", "\033[<0;2;3M\033[<0;40;20M", 20, 40},
      {"none", "\033[<64;2;3M", 0, 0},
  };
  for (const ClickCase& c : cases) {
    KeyDecoder decoder(Sequences());
    decoder.DecodeAll(Bytes(c.input).pieces);
    EXPECT_EQ(decoder.ClickRow(), c.row) << c.name;
    EXPECT_EQ(decoder.ClickColumn(), c.column) << c.name;
  }
}

TEST_F(KeyDecoderTest, KnowsOnlySequencesThatBeginWithEscAndGivePcKeys) {
  // 0x1234 is not a PC key, so \033[24~ yields nothing. "ab" does not begin with Esc and stays
  // typed text, and the entry for a bare Esc adds no Up to the result.
  KeyDecoder decoder({{"\033[24~", 0x1234}, {"\033Ox", pc::kHome}, {"ab", pc::kEnd}, {"\033", pc::kUp}});
  EXPECT_EQ(decoder.DecodeAll(Bytes("\033[24~\033Oxab").pieces),
            (std::vector<PcKey>{pc::kHome, 'a', 'b'}));
}

// A read waits for the first byte of a key; after an Esc, or a part of a
// known sequence, only the escape delay; within a sequence, the pause.
TEST_F(KeyDecoderTest, WaitsForTheRestOfAKeyOnlyBriefly) {
  struct WaitCase {
    const char* name;
    std::deque<std::string> pieces;
    bool wait;
    PcKey key;
    std::vector<int> timeouts;
  };
  const int pause = KeyDecoder::kSequencePauseMs;
  // A timeout of -1 waits without limit and 0 does not wait. Even while polling, a lone Esc costs
  // 25 ms, since only the silence after it tells it from a sequence. Once the unknown sequence is
  // dropped nothing is pending, so the read for q waits without limit again.
  const WaitCase cases[] = {
      {"a key in one read", {"\033OC"}, true, pc::kRight, {-1}},
      {"Esc alone", {"\033"}, true, pc::kEsc, {-1, 25}},
      {"a key in two reads", {"\033O", "C"}, true, pc::kRight, {-1, 25}},
      {"Alt-x", {"\033x"}, true, pc::kAltX, {-1}},
      {"a character in two reads", {"\xd0", "\x96"}, true, 0x86, {-1, 25}},
      {"an unknown sequence, then a key", {"\033[9", "9~", "q"}, true, 'q', {-1, pause, -1}},
      {"nothing while polling", {}, false, 0, {0}},
      {"Esc while polling", {"\033"}, false, pc::kEsc, {0, 25}},
  };
  for (const WaitCase& c : cases) {
    KeyDecoder decoder(Sequences());
    QueueSource source;
    source.pieces = c.pieces;
    EXPECT_EQ(decoder.Decode(source, c.wait), c.key) << c.name;
    EXPECT_EQ(source.timeouts, c.timeouts) << c.name;
  }
}

TEST_F(KeyDecoderTest, ASignalEndsTheWaitAndKeepsWhatWasRead) {
  KeyDecoder decoder(Sequences());
  QueueSource source;
  source.interruptRead = 1;
  EXPECT_EQ(decoder.Decode(source, true), 0);
  source.pieces = {"\033O"};
  // Reads are counted over all calls: the first was interrupted, the second brings \033O, and the
  // third is the short wait for its rest.
  source.interruptRead = 3;  // the wait for the rest of the key
  EXPECT_EQ(decoder.Decode(source, true), 0);
  source.pieces = {"D"};
  EXPECT_EQ(decoder.Decode(source, true), pc::kLeft);
  // The last 25 shows that the third call began with the kept \033O; with nothing pending it would
  // have been -1.
  EXPECT_EQ(source.timeouts, (std::vector<int>{-1, -1, 25, 25}));
  EXPECT_FALSE(decoder.InputGone());
}

TEST_F(KeyDecoderTest, TheInputsEndComesAfterWhatWasRead) {
  KeyDecoder decoder(Sequences());
  QueueSource source;
  // A whole key and an unfinished report in one read: the key comes out first, and the report is
  // dropped when the input ends.
  source.pieces = {"a\033[<0;1"};
  source.gone = true;
  EXPECT_EQ(decoder.Decode(source, true), 'a');
  EXPECT_FALSE(decoder.InputGone());
  EXPECT_EQ(decoder.Decode(source, true), 0);
  EXPECT_TRUE(decoder.InputGone());
  EXPECT_EQ(decoder.Decode(source, false), 0);
  EXPECT_TRUE(decoder.InputGone());
}

TEST(IsPcKey, AcceptsCharactersAndKnownScanCodesOnly) {
  // A character is 1 to 0xFF and other keys have a zero low byte, so 0x4701, with both parts set,
  // is refused below.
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
TEST_F(KeyDecoderTest, RandomInputGivesOnlyPcKeys) {
  std::mt19937 random(866);
  const auto pick = [&random](uint32_t bound) { return static_cast<uint32_t>(random() % bound); };
  // The last four bytes are ч and ø, so characters of two bytes get cut and mixed with escapes
  // too.
  const std::string special = "\x1b[O;1~Dx<M`\r\n\xd1\x87\xc3\xb8";
  for (int round = 0; round < 2000; ++round) {
    Input input;
    const uint32_t pieces = pick(8);
    for (uint32_t p = 0; p < pieces; ++p) {
      std::string piece;
      // A length of 0 adds an empty piece, which is one more pause.
      const uint32_t length = pick(12);
      for (uint32_t i = 0; i < length; ++i) {
        piece += pick(3) == 0 ? static_cast<char>(random()) : special[pick(special.size())];
      }
      if (pick(4) == 0) input.Pause();
      input.Bytes(piece);
    }
    KeyDecoder decoder(Sequences());
    for (const PcKey key : decoder.DecodeAll(input.pieces)) {
      ASSERT_TRUE(IsPcKey(key)) << "round " << round << " key " << std::hex << key;
    }
  }
}

}  // namespace
}  // namespace tamrix
