/*
 * Checks how the two files of a JAM base, headers in the .jhr and texts in the .jdt, become dump
 * text. JamOf builds the bytes of a small whole base, a test may patch, cut or leave out some of
 * them, and ReadJam runs ReadJamBase over the result. What is compared is the rendered dump, its
 * messages split into header and body lines, and the damage string, which is empty for a whole
 * base. Patches are placed by base.headers, the offsets of the message headers in the unpatched
 * .jhr.
 */
#include "input/stores/jam_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "input/store_fixtures.h"
#include "input/viewed_dump.h"

namespace tamrix {
namespace {

using fixtures::PutLe32;
using fixtures::StoreMessage;
using Lines = std::vector<std::string>;

constexpr size_t kSubfieldLength = 8;  // fixed-part fields
constexpr size_t kTextOffset = 60;

// Without a jdt the reader is handed a null pointer, which keeps a base that lacks its text file
// apart from one whose text file is empty.
fixtures::RenderedStore ReadJam(const std::string& jhr, const std::optional<std::string>& jdt) {
  return fixtures::Render([&](StoreRendering& out, StoreDamage& damage) {
    StoreFile headers(jhr);
    std::optional<StoreFile> texts;
    if (jdt) texts.emplace(*jdt);
    ReadJamBase(headers, texts ? &*texts : nullptr, "RU.MODEM", out, damage);
  });
}

fixtures::RenderedStore ReadJam(const fixtures::JamBase& base) {
  return ReadJam(base.jhr, base.jdt);
}

// The deleted message in the middle still has its header in the .jhr, so base.headers[2] belongs
// to message 3, while the rendered store.messages[1] is what shows it.
std::vector<StoreMessage> ThreeMessages() {
  std::vector<StoreMessage> messages(3);
  messages[0].seconds = 826034580;  // 1996-03-05 14:03:00
  messages[0].number = 17;
  // The order matters: 2001 and 2002 are expected below the text in the order they are stored
  // here, 4, 7, 2000 and 2004 above it, and 1000 in no line at all.
  messages[0].subfields = {{4, "2:5020/1 1a2b3c4d"}, {7, "GoldED 3.0"}, {2000, "CHRS: CP866 2"},
                           {2004, "0300"},           {1000, "binary"},  {2001, "5020/1 2"},
                           {2002, "5020/1"},         {2001, "5030/7"}};
  messages[0].text = "Hello, All!\r--- GoldED\r * Origin: Somewhere (2:5020/1)\r";
  messages[1].deleted = true;
  messages[1].text = "Deleted\r";
  messages[2].subject = "Re: Modem";
  // With no address here, the To line is expected to end right after the name, without padding.
  messages[2].jamDestination = "";
  messages[2].subfields = {{5, "2:5020/1 1a2b3c4d"}};
  messages[2].text = "Answer";
  return messages;
}

TEST(JamReaderTest, HeadersInOrderWithTheirSubfields) {
  const fixtures::RenderedStore store = ReadJam(fixtures::JamOf(ThreeMessages()));
  EXPECT_EQ(store.damage, "");
  ASSERT_EQ(store.messages.size(), 2u) << "the deleted message is passed over";
  EXPECT_EQ(store.messages[0].header,
            (Lines{"From:   Sergey Petrov                   2:5020/1",
                   "To:     All                             2:5020/2", "Subj:   Modem"}));
  // The CHRS literal is split after \x01 because C is a hex digit and would be taken into the
  // escape.
  EXPECT_EQ(store.messages[0].body, (Lines{"\x01MSGID: 2:5020/1 1a2b3c4d", "\x01PID: GoldED 3.0",
                                           "\x01"
                                           "CHRS: CP866 2",
                                           "\x01TZUTC: 0300", "Hello, All!", "--- GoldED",
                                           " * Origin: Somewhere (2:5020/1)", "SEEN-BY: 5020/1 2",
                                           "\x01PATH: 5020/1", "SEEN-BY: 5030/7"}));
  EXPECT_EQ(store.messages[1].header, (Lines{"From:   Sergey Petrov                   2:5020/1",
                                             "To:     All", "Subj:   Re: Modem"}));
  EXPECT_EQ(store.messages[1].body, (Lines{"\x01REPLY: 2:5020/1 1a2b3c4d", "Answer"}));
  EXPECT_NE(store.dump.find("\x0C\xC4 RU.MODEM #17\r\n"), std::string::npos)
      << "the header's number";
  // The last message keeps number 3 although it is the second one shown.
  EXPECT_NE(store.dump.find("\x0C\xC4 RU.MODEM #3\r\n"), std::string::npos);
  EXPECT_NE(store.dump.find("Date:   05 Mar 96  14:03:00\r\n"), std::string::npos);
}

TEST(JamReaderTest, TextsBeyondTheJdtAreNamed) {
  const fixtures::JamBase base = fixtures::JamOf(ThreeMessages());
  std::string beyond = base.jhr;
  // Offset 1048576 is far past the end of this small .jdt, so no byte of the text can be read.
  PutLe32(beyond, base.headers[0] + kTextOffset, 1u << 20);
  const fixtures::RenderedStore far = ReadJam(beyond, base.jdt);
  ASSERT_EQ(far.messages.size(), 2u);
  EXPECT_EQ(far.messages[0].body.back(), "SEEN-BY: 5030/7");
  // The whole message has 10 body lines; without its 3 lines of text, the 4 above and the 3 below
  // it remain.
  EXPECT_EQ(far.messages[0].body.size(), 7u) << "no text lines";
  EXPECT_EQ(far.damage, "message 17's text lies beyond the end of the .jdt");

  // Message 3's text is the last thing in the .jdt, so taking two bytes off turns Answer into
  // Answ.
  const fixtures::RenderedStore cut = ReadJam(base.jhr, base.jdt.substr(0, base.jdt.size() - 2));
  ASSERT_EQ(cut.messages.size(), 2u);
  EXPECT_EQ(cut.messages[1].body.back(), "Answ");
  EXPECT_EQ(cut.damage, "message 3's text runs past the end of the .jdt");

  const fixtures::RenderedStore none = ReadJam(base.jhr, std::nullopt);
  ASSERT_EQ(none.messages.size(), 2u);
  EXPECT_EQ(none.messages[1].body, Lines{"\x01REPLY: 2:5020/1 1a2b3c4d"});
  EXPECT_EQ(none.damage, "the base has no text file (.jdt); the texts are not shown");
}

// A subfield length that lies, or bytes where a header should be, cost
// only the message they touch: the next header is found again.
TEST(JamReaderTest, HeadersAreFoundAgainAfterDamage) {
  const fixtures::JamBase base = fixtures::JamOf(ThreeMessages());
  // The true length of message 17's subfields: the distance to the next header less the fixed
  // part. Adding 200 makes it reach past that next header, and taking off 30 makes it end among
  // message 17's own subfields.
  const uint32_t length =
      static_cast<uint32_t>(base.headers[1] - base.headers[0] - fixtures::kJamFixedBytes);
  struct Case {
    const char* name;
    std::string jhr;
    size_t shown;
    const char* damage;
  };
  std::string tooLong = base.jhr;
  PutLe32(tooLong, base.headers[0] + kSubfieldLength, length + 200);
  std::string tooShort = base.jhr;
  PutLe32(tooShort, base.headers[0] + kSubfieldLength, length - 30);
  std::string huge = base.jhr;
  PutLe32(huge, base.headers[2] + kSubfieldLength, 0xFFFFFFF0);
  std::string garbage = base.jhr;
  garbage.insert(base.headers[2], "garbage between headers");
  // Held in a variable because its case keeps only a pointer to the characters, so the string must
  // outlive the loop. The inserted text is 7 + 1 + 7 + 1 + 7 = 23 bytes long.
  const std::string garbageDamage = "no message header at offset " +
                                    std::to_string(base.headers[2]) +
                                    " of the .jhr; 23 bytes passed over";
  // The damaged header is the last one, so there is no later header to find again and only message
  // 17 is shown.
  std::string noSignature = base.jhr;
  noSignature[base.headers[2]] = 'X';
  const std::vector<Case> cases = {
      {"length too long", tooLong, 2,
       "message 17's header has a subfield length that does not fit"},
      {"length too short", tooShort, 2,
       "message 17's header has a subfield length that does not fit"},
      {"length beyond the file", huge, 2, "message 3's header runs past the end of the .jhr"},
      {"bytes between headers", garbage, 2, garbageDamage.c_str()},
      {"no signature", noSignature, 1, "no message header at offset"},
  };
  for (const Case& c : cases) {
    const fixtures::RenderedStore store = ReadJam(c.jhr, base.jdt);
    EXPECT_EQ(store.messages.size(), c.shown) << c.name;
    // Comparing only the beginning lets a case leave out the details, as the last one does with
    // its offset.
    EXPECT_EQ(store.damage.substr(0, std::string(c.damage).size()), c.damage)
        << c.name << ": " << store.damage;
    if (c.shown == 2) {
      EXPECT_EQ(store.messages[1].body.back(), "Answer") << c.name;
    }
  }
}

// A cut between two headers leaves a smaller base; any other is named.
TEST(JamReaderTest, CutHeadersShowWhatTheyHold) {
  const fixtures::JamBase base = fixtures::JamOf(ThreeMessages());
  // A cut exactly at a header's offset drops whole headers only: at base.headers[1], for example,
  // message 17 stays complete. Those sizes are exempt; at the others some header is cut through
  // and damage must be reported.
  for (size_t size = 1024; size < base.jhr.size(); ++size) {
    const fixtures::RenderedStore store = ReadJam(base.jhr.substr(0, size), base.jdt);
    if (std::find(base.headers.begin(), base.headers.end(), size) == base.headers.end()) {
      EXPECT_NE(store.damage, "") << size;
    }
  }
  EXPECT_TRUE(IsJamBase(base.jhr));
  // Only the first four bytes differ from the base accepted above, so the signature alone has to
  // decide.
  EXPECT_FALSE(IsJamBase("JAM!" + base.jhr.substr(4)));
}

}  // namespace
}  // namespace tamrix
