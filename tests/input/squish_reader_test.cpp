/*
 * Checks how a Squish base, a header followed by linked frames that each hold a message, is turned
 * into a dump. SquishOf builds the .sqd and gives the offset of each frame; the tests overwrite
 * single fields at those offsets or cut the file, and ReadSqd runs ReadSquishBase over the result.
 * The cases pin down which links the reader follows, when it must stop, and what it still shows,
 * with the damage string telling why.
 */
#include "input/stores/squish_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/store_fixtures.h"
#include "input/viewed_dump.h"

namespace tamrix {
namespace {

using fixtures::PutLe16;
using fixtures::PutLe32;
using fixtures::StoreMessage;
using Lines = std::vector<std::string>;

constexpr size_t kNext = 4;  // frame header fields
constexpr size_t kPrevious = 8;
constexpr size_t kFrameLength = 12;
constexpr size_t kMessageLength = 16;
constexpr size_t kControlLength = 20;
constexpr size_t kFrameType = 24;

fixtures::RenderedStore ReadSqd(const std::string& sqd) {
  return fixtures::Render([&sqd](StoreRendering& out, StoreDamage& damage) {
    StoreFile file(sqd);
    ReadSquishBase(file, "RU.MODEM", out, damage);
  });
}

std::vector<StoreMessage> ThreeMessages() {
  std::vector<StoreMessage> messages(3);
  // The explicit length keeps the closing NUL, which a plain literal would lose: 18 bytes of
  // MSGID, 12 of PID and the NUL make 31.
  messages[0].control = std::string("\x01MSGID: 2:5020/1 1\x01PID: GoldED\0", 31);
  messages[0].text = "First\rline two\r\0\0";
  messages[1].subject = "Re: Modem";
  // With no date text, the date shown has to come from the DOS date below.
  messages[1].date = "";
  // The time is in the high word and the date in the low one. Seconds are counted in twos, so 10
  // stands for 20, and years from 1980, so 16 stands for 1996.
  messages[1].dosDate =
      (14u << 11 | 3u << 5 | 10u) << 16 | (16u << 9 | 3u << 5 | 5u);  // 5 Mar 96 14:03:20
  messages[1].origin = {2, 5020, 1, 3};
  // An all-zero address is expected to leave the To line with the name alone.
  messages[1].destination = {0, 0, 0, 0};
  messages[1].text = "Second";
  messages[2].text = "Third\r";
  return messages;
}

// What each message shows: its header and body lines.
std::vector<std::pair<Lines, Lines>> Shown(const fixtures::RenderedStore& store) {
  std::vector<std::pair<Lines, Lines>> shown;
  for (const fixtures::ViewedMessage& message : store.messages)
    shown.emplace_back(message.header, message.body);
  return shown;
}

TEST(SquishReaderTest, MessagesFollowTheFrameChain) {
  const fixtures::SquishBase base = fixtures::SquishOf(ThreeMessages());
  const fixtures::RenderedStore store = ReadSqd(base.sqd);
  EXPECT_EQ(store.damage, "");
  ASSERT_EQ(store.messages.size(), 3u);
  EXPECT_EQ(store.messages[0].body,
            (Lines{"\x01MSGID: 2:5020/1 1", "\x01PID: GoldED", "First", "line two"}));
  EXPECT_EQ(store.messages[1].header, (Lines{"From:   Sergey Petrov                   2:5020/1.3",
                                             "To:     All", "Subj:   Re: Modem"}));
  EXPECT_EQ(store.messages[1].body, Lines{"Second"});
  EXPECT_EQ(store.messages[2].body, Lines{"Third"});
  EXPECT_NE(store.dump.find("\x0C\xC4 RU.MODEM #1\r\n"), std::string::npos);
  EXPECT_NE(store.dump.find("\x0C\xC4 RU.MODEM #3\r\n"), std::string::npos);
  EXPECT_NE(store.dump.find("#1\r\nFrom:   Sergey Petrov                   2:5020/1\r\n"
                            "To:     All                             2:5020/2\r\nSubj:   Modem\r\n"
                            "Date:   05 Mar 96  14:03:00\r\n"),
            std::string::npos);
  EXPECT_NE(store.dump.find("Date:   05 Mar 96  14:03:20\r\n"), std::string::npos)
      << "the DOS date";
}

TEST(SquishReaderTest, FramesThatAreNoMessagesArePassedOver) {
  fixtures::SquishBase base = fixtures::SquishOf(ThreeMessages());
  // Only the type changes and the links stay whole, so the walk goes through this frame to the
  // third. It takes no number: the third message becomes #2.
  PutLe16(base.sqd, base.frames[1] + kFrameType, 1);  // a free frame left in the chain
  const fixtures::RenderedStore store = ReadSqd(base.sqd);
  EXPECT_EQ(store.damage, "");
  ASSERT_EQ(store.messages.size(), 2u);
  EXPECT_EQ(store.messages[1].body, Lines{"Third"});
  EXPECT_NE(store.dump.find("\x0C\xC4 RU.MODEM #2\r\n"), std::string::npos) << "numbered on";
}

TEST(SquishReaderTest, BrokenChainEndsWhereItCannotBeTrusted) {
  const fixtures::SquishBase base = fixtures::SquishOf(ThreeMessages());
  // Offset of a frame counted from 0, while the damage strings count from 1: frame(2) is their
  // frame 3.
  const auto frame = [&base](int k) { return base.frames[static_cast<size_t>(k)]; };
  struct Case {
    const char* name;
    size_t offset;  // in the .sqd
    uint32_t value;
    size_t shown;  // messages
    const char* damage;
  };
  // The first six cases break a forward link, and the walk ends there: the messages shown are
  // those reached before it. The last three spoil a length inside frame 2 but leave the links
  // whole, so the third message is still reached. Message 2 itself is lost only when its frame is
  // too short for a message header. The first frame lies at offset 256, so a link to 100 points
  // into the base header, and frame(1) + 40 is inside the file but not where a frame starts.
  const std::vector<Case> cases = {
      {"loop to the first frame", frame(2) + kNext, frame(0), 3,
       "the frame chain comes back to an earlier frame at frame 4 (at offset 256)"},
      {"loop to itself", frame(1) + kNext, frame(1), 2,
       "the frame chain comes back to an earlier frame"},
      {"loop with back links to match", frame(2) + kNext, frame(1), 3,
       "the frame chain comes back to an earlier frame"},
      {"outside the file", frame(1) + kNext, 1u << 30, 2,
       "the frame chain leaves the file at frame 3"},
      {"into the base header", frame(0) + kNext, 100, 1,
       "the frame chain leaves the file at frame 2"},
      {"to no frame", frame(0) + kNext, frame(1) + 40, 1,
       "the frame chain leads to no frame at frame 2"},
      {"message longer than its frame", frame(1) + kMessageLength, 10000, 3,
       "message 2 runs past the end of its frame"},
      {"control longer than the message", frame(1) + kControlLength, 10000, 3,
       "message 2's control information runs past its end"},
      {"frame shorter than a message header", frame(1) + kFrameLength, 100, 2,
       "message 2 runs past the end of its frame"},
  };
  for (const Case& c : cases) {
    std::string sqd = base.sqd;
    PutLe32(sqd, c.offset, c.value);
    // Frame 3 now leads to frame 2, and frame 2's back link agrees with that. Checking back links
    // would not reveal this loop; the reader has to notice that it has been at the frame before.
    if (std::string(c.name) == "loop with back links to match")
      PutLe32(sqd, frame(1) + kPrevious, frame(2));
    const fixtures::RenderedStore store = ReadSqd(sqd);
    EXPECT_EQ(store.messages.size(), c.shown) << c.name;
    EXPECT_EQ(store.damage.substr(0, std::string(c.damage).size()), c.damage) << c.name;
  }
}

TEST(SquishReaderTest, WrongBackLinkAloneLosesNothing) {
  fixtures::SquishBase base = fixtures::SquishOf(ThreeMessages());
  // The forward links are untouched, so the output must equal that of the whole base and no damage
  // may be reported.
  PutLe32(base.sqd, base.frames[1] + kPrevious, 12345);
  const fixtures::RenderedStore store = ReadSqd(base.sqd);
  EXPECT_EQ(store.damage, "");
  EXPECT_EQ(Shown(store), Shown(ReadSqd(fixtures::SquishOf(ThreeMessages()).sqd)));
}

TEST(SquishReaderTest, CutBaseShowsWhatItHolds) {
  const fixtures::SquishBase base = fixtures::SquishOf(ThreeMessages());
  // At 256 bytes the base header is complete and no frame is left; even that cut must be named.
  for (size_t size = 256; size < base.sqd.size(); ++size) {
    const fixtures::RenderedStore store = ReadSqd(base.sqd.substr(0, size));
    EXPECT_NE(store.damage, "") << size;
  }
  // The last message's text ends the file, so dropping three bytes of "Third\r" leaves "Thi".
  const fixtures::RenderedStore cut = ReadSqd(base.sqd.substr(0, base.sqd.size() - 3));
  ASSERT_EQ(cut.messages.size(), 3u);
  EXPECT_EQ(cut.messages[2].body, Lines{"Thi"});
  EXPECT_EQ(cut.damage, "message 3 runs past the end of the file");
}

TEST(SquishReaderTest, BaseIsToldByItsHeader) {
  const std::string sqd = fixtures::SquishOf(ThreeMessages()).sqd;
  std::string otherFrameSize = sqd;
  PutLe16(otherFrameSize, 130, 32);
  EXPECT_TRUE(IsSquishBase(sqd));
  EXPECT_TRUE(IsSquishBase(fixtures::SquishOf({}).sqd));
  // Sizes and content are tried apart: one changed field in an otherwise good base, a file cut
  // inside the 256-byte header, and 256 spaces, which are long enough but hold no header.
  EXPECT_FALSE(IsSquishBase(otherFrameSize));
  EXPECT_FALSE(IsSquishBase(sqd.substr(0, 200)));
  EXPECT_FALSE(IsSquishBase(std::string(256, ' ')));
}

}  // namespace
}  // namespace tamrix
