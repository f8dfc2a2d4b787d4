/*
 * Feeds hand-written body beginnings to ReadOpeningKludges and checks the MSGID key, the REPLY key
 * and the code page it leaves in its result. Rows of the table give the bytes and the expected
 * values as text, which KeyOf turns into keys of the kind the reader stores. An absent value is an
 * expectation too: the key must be kNoReplyKey, or the page must be empty.
 */
#include "msgbase/opening_kludges.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tamrix {
namespace {

struct OpeningCase {
  std::string label;
  std::string body;  // the bytes from the body's start to the window's end
  // Written without the blanks around the value: the first case has "REPLY:  2:5020/2 2b " and
  // expects the key of "2:5020/2 2b".
  std::optional<std::string> msgId;
  std::optional<std::string> reply;
  std::optional<CodePage> page;
  // Last and with a default, so that a row names a separator only when its case is about one.
  std::string separator = "\x0C\xC4";
};

// n kludge lines of no interest, 13 bytes each.
std::string Filler(int n) {
  std::string lines;
  for (int k = 0; k < n; ++k) lines += "\x01TZUTC: 0300\r";
  return lines;
}

uint64_t KeyOf(const std::optional<std::string>& value) {
  return value ? ReplyKeyOf(*value) : kNoReplyKey;
}

// The keys and the page come from one walk over the same lines, whatever
// their order, and the walk stops where a line could not be a kludge of
// the body's opening.
TEST(OpeningKludgesTest, TheKeysAndThePageOfTheLinesThatOpenABody) {
  // "\x01" stands apart from CHRS and CODEPAGE because C is a hex digit and would be taken into
  // the escape. In the case far into the window the CHRS line takes 15 bytes and the fillers 300 *
  // 13 = 3900, so REPLY begins at offset 3915 and must still be found.
  const std::vector<OpeningCase> cases = {
      {"keys, then the page", "\x01MSGID: 2:5020/1 1a\r\x01REPLY:  2:5020/2 2b \r\x01" "CHRS: UTF-8 4\rtext\r",
       "2:5020/1 1a", "2:5020/2 2b", CodePage::Utf8},
      {"the page, then the keys", "\x01" "CHRS: koi8-r 2\r\n\x01REPLY: r\r\n\x01MSGID: m\r\ntext\r\n", "m",
       "r", CodePage::Koi8r},
      {"LF line ends, other kludges between", "\x01PID: x\n\x01MSGID: m\n\x01TZUTC: 0300\n\x01REPLY: r\ntext\n",
       "m", "r", std::nullopt},
      {"the first of each counts", "\x01MSGID: m1\r\x01MSGID: m2\r\x01" "CHRS: CP1251 2\r\x01" "CHRS: UTF-8 4\r",
       "m1", std::nullopt, CodePage::Cp1251},
      {"IBMPC read on to its CODEPAGE after the keys",
       "\x01MSGID: m\r\x01REPLY: r\r\x01" "CHRS: IBMPC 2\r\x01" "CODEPAGE: 437\r", "m", "r", CodePage::Cp437},
      {"an AREA line before the kludges is passed over",
       "AREA:R50.SYSOP\r\x01MSGID: m\r\x01REPLY: r\r\x01" "CHRS: UTF-8 4\r", "m", "r", CodePage::Utf8},
      {"an AREA line later ends the walk", "\x01MSGID: m\rAREA:X\r\x01" "CHRS: UTF-8 4\r", "m", std::nullopt,
       std::nullopt},
      {"a text line ends the walk", "\x01MSGID: m\rtext\r\x01REPLY: r\r\x01" "CHRS: UTF-8 4\r", "m", std::nullopt,
       std::nullopt},
      {"a line the window cuts is not read", "\x01MSGID: m\r\x01REPLY: r", "m", std::nullopt, std::nullopt},
      {"a 0x1A ends the data", "\x01MSGID: m\x1A\r\x01REPLY: r\r", std::nullopt, std::nullopt, std::nullopt},
      {"a separator made of a kludge ends the walk", "\x01MSGID: m\r\x01SEP x\r\x01REPLY: r\r", "m", std::nullopt,
       std::nullopt, "\x01SEP"},
      {"lines across the steps the line ends are found in",
       "\x01PID: " + std::string(100, 'x') + "\r\x01MSGID: m\r" + Filler(9) + "\x01REPLY: r\rtext\r" +
           std::string(200, 'y'),
       "m", "r", std::nullopt},
      {"far into the window, the line it cuts not read",
       "\x01" "CHRS: CP866 2\r" + Filler(300) + "\x01REPLY: r\r\x01MSGID: m", std::nullopt, "r",
       CodePage::Cp866},
      {"an empty body", "", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const OpeningCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Filled over what an earlier message left.
    OpeningKludges found{{1, 2}, CodePage::Koi8r};
    // The end is one past the last byte of the body; for the empty body both pointers are equal.
    ReadOpeningKludges(c.body.data(), c.body.data() + c.body.size(), c.separator, found);
    EXPECT_EQ(found.keys.msgId, KeyOf(c.msgId));
    EXPECT_EQ(found.keys.reply, KeyOf(c.reply));
    EXPECT_EQ(found.page, c.page);
  }
}

}  // namespace
}  // namespace tamrix
