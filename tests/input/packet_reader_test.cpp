/*
 * Checks how a mail packet, a header followed by messages and an end mark, is recognised and
 * turned into a dump. PacketOf builds the bytes from TwoEchoMessages, some tests then cut or
 * overwrite them, and ReadPacketBytes runs ReadPacket under the fixed name TEST.PKT, which the
 * damage strings repeat. Messages read before the damage must still be shown, so the tests compare
 * both the messages and the damage string.
 */
#include "input/stores/packet_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/store_fixtures.h"
#include "input/viewed_dump.h"

namespace tamrix {
namespace {

using fixtures::StoreMessage;
using Lines = std::vector<std::string>;

fixtures::RenderedStore ReadPacketBytes(const std::string& bytes) {
  return fixtures::Render([&bytes](StoreRendering& out, StoreDamage& damage) {
    StoreFile packet(bytes);
    ReadPacket(packet, "TEST.PKT", out, damage);
  });
}

std::vector<StoreMessage> TwoEchoMessages() {
  StoreMessage first;
  first.text = "AREA:RU.MODEM\r\x01MSGID: 2:5020/1 abc\rHello, All!\r--- GoldED\r";
  StoreMessage second;
  second.from = "\x80\xAD\xA4\xE0\xA5\xA9";  // Андрей in CP866
  second.to = "Sergey Petrov";
  second.subject = "Re: Modem";
  // Zone 0 and point 0 leave both to the kludges below: INTL gives zone 3 and FMPT point 4, making
  // 3:5030/7.4.
  second.origin = {0, 5030, 7, 0};
  // INTL names 2:5020/1 as the destination, yet the test expects 2:5020/2: net and node stay those
  // of the message header. The literal is split because F would be taken into the hex escape.
  second.text =
      "AREA:RU.MODEM\r\x01INTL 2:5020/1 3:5030/7\r\x01"
      "FMPT 4\rAnswer\r";
  return {first, second};
}

TEST(PacketReaderTest, MessagesComeInPacketOrder) {
  const fixtures::RenderedStore store = ReadPacketBytes(fixtures::PacketOf(TwoEchoMessages()));
  EXPECT_EQ(store.damage, "");
  ASSERT_EQ(store.messages.size(), 2u);
  EXPECT_EQ(store.messages[0].header,
            (Lines{"From:   Sergey Petrov                   2:5020/1",
                   "To:     All                             2:5020/2", "Subj:   Modem"}));
  EXPECT_EQ(store.messages[0].body,
            (Lines{"AREA:RU.MODEM", "\x01MSGID: 2:5020/1 abc", "Hello, All!", "--- GoldED"}));
  // The zones and the point of the kludges win over the packet header's.
  EXPECT_EQ(store.messages[1].header,
            (Lines{"From:   \x80\xAD\xA4\xE0\xA5\xA9                          3:5030/7.4",
                   "To:     Sergey Petrov                   2:5020/2", "Subj:   Re: Modem"}));
  // The numbers are the messages' places in the packet.
  EXPECT_NE(store.dump.find("\x0C\xC4 RU.MODEM #1\r\nFrom:"), std::string::npos);
  EXPECT_NE(store.dump.find("\x0C\xC4 RU.MODEM #2\r\nFrom:"), std::string::npos);
  EXPECT_NE(store.dump.find("Date:   05 Mar 96  14:03:00\r\n"), std::string::npos);
}

TEST(PacketReaderTest, PacketIsToldByItsHeader) {
  const std::string packet = fixtures::PacketOf(TwoEchoMessages());
  std::string otherType = packet;
  otherType[18] = 3;
  // What follows the packet header is now neither the start of a message nor the end mark.
  std::string noMessage = packet;
  noMessage[fixtures::kPacketHeaderBytes] = 'x';
  // Filling all 20 bytes of the date field leaves no NUL to end the date inside it.
  std::string longDate = packet;
  longDate.replace(fixtures::kPacketHeaderBytes + 14, 20, std::string(20, '1'));
  EXPECT_TRUE(IsPacket(packet));
  // A packet with no messages is still a packet.
  EXPECT_TRUE(IsPacket(fixtures::PacketOf({})));
  EXPECT_FALSE(IsPacket(otherType));
  EXPECT_FALSE(IsPacket(noMessage));
  EXPECT_FALSE(IsPacket(longDate));
  // The text is padded to 105 bytes, longer than the 59 tried below, so that it is not refused
  // merely for being short.
  EXPECT_FALSE(
      IsPacket(std::string("Lead\r\n\x0C\xC4\r\nFrom:   Sysop\r\n") + std::string(80, 'x')));
  EXPECT_FALSE(IsPacket(packet.substr(0, 59)));
}

// However the packet is cut, what is there is shown and the cut is named.
TEST(PacketReaderTest, CutPacketShowsWhatItHolds) {
  const std::string packet = fixtures::PacketOf(TwoEchoMessages());
  // Both texts begin with the same AREA line; the INTL kludge after it singles out the second.
  const size_t secondText = packet.find("AREA:RU.MODEM\r\x01INTL");
  // This is the index of the NUL that ends message 2's text. A cut at or below it loses the NUL,
  // so the text itself is unfinished; the two larger sizes keep the NUL and lose one or both bytes
  // of the end mark.
  const size_t secondEnd = packet.size() - 3;  // its NUL, then the end mark
  for (size_t size = fixtures::kPacketHeaderBytes; size < packet.size(); ++size) {
    const fixtures::RenderedStore store = ReadPacketBytes(packet.substr(0, size));
    EXPECT_NE(store.damage, "") << size;
    // From here on at least one byte of message 2's text is present, so the message must be shown.
    // For smaller sizes it is enough that some damage is named.
    if (size > secondText) {
      ASSERT_EQ(store.messages.size(), 2u) << size;
      EXPECT_EQ(store.damage, size <= secondEnd ? "packet TEST.PKT ends inside message 2; its text "
                                                  "is shown as far as it goes"
                                                : "packet TEST.PKT ends without its end mark")
          << size;
    }
  }
  const fixtures::RenderedStore cutInText =
      ReadPacketBytes(packet.substr(0, packet.find("Answer") + 5));
  ASSERT_EQ(cutInText.messages.size(), 2u);
  EXPECT_EQ(cutInText.messages[1].body.back(), "Answe");
  EXPECT_EQ(ReadPacketBytes(packet.substr(0, packet.size() - 2)).damage,
            "packet TEST.PKT ends without its end mark");
}

TEST(PacketReaderTest, BrokenMessageHeaderEndsThePacket) {
  std::vector<StoreMessage> messages = TwoEchoMessages();
  messages[1].subject = std::string(80, 'S');  // longer than its 72 bytes
  const fixtures::RenderedStore store = ReadPacketBytes(fixtures::PacketOf(messages));
  ASSERT_EQ(store.messages.size(), 1u);
  EXPECT_EQ(store.messages[0].header[2], "Subj:   Modem");
  EXPECT_EQ(store.damage, "packet TEST.PKT has a broken header at message 2; the rest is not read");

  std::string otherType = fixtures::PacketOf(TwoEchoMessages());
  // Searching from the last line of message 1's text skips the zero bytes in the headers before
  // it. The NUL found ends that text, and message 2 begins on the next byte.
  otherType.at(otherType.find('\0', otherType.find("--- GoldED")) + 1) = 7;  // message 2's type
  const fixtures::RenderedStore typed = ReadPacketBytes(otherType);
  EXPECT_EQ(typed.messages.size(), 1u);
  EXPECT_NE(typed.damage.find("has no message at offset"), std::string::npos) << typed.damage;
}

}  // namespace
}  // namespace tamrix
