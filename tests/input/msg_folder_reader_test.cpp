/*
 * Checks that a folder of numbered .MSG files becomes one dump in number order. The folder tests
 * write files into a temporary directory and go through MessageFilesIn and ReadMessageFolder,
 * while the address test hands one message's bytes straight to ReadStoredMessage. Both ways end in
 * the rendered messages and the damage string.
 */
#include "input/stores/msg_folder_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "input/store_fixtures.h"
#include "input/viewed_dump.h"
#include "support/temp_dir.h"

namespace tamrix {
namespace {

using fixtures::StoreMessage;
using Lines = std::vector<std::string>;

StoreMessage Numbered(const std::string& text) {
  StoreMessage message;
  message.text = text;
  return message;
}

fixtures::RenderedStore ReadFolder(const std::string& folder) {
  return fixtures::Render([&folder](StoreRendering& out, StoreDamage& damage) {
    ReadMessageFolder(folder, MessageFilesIn(folder), out, damage);
  });
}

TEST(MessageFolderTest, FilesComeInNumberOrder) {
  testing::TempDir dir;
  // Sorted as text, 10 would come before 2, so these names tell number order from name order. The
  // extension is accepted in upper, lower and mixed case.
  dir.Write("10.MSG", fixtures::StoredMessageOf(Numbered("ten\r")));
  dir.Write("2.msg", fixtures::StoredMessageOf(Numbered("two\r")));
  dir.Write("1.Msg", fixtures::StoredMessageOf(Numbered("AREA:RU.MODEM\rone\r")));
  dir.Write("notes.txt", "not a message");
  dir.Write("x1.MSG", "not a message either");
  dir.Write("3.MSG.bak", "nor this");
  mkdir(dir.Path("4.MSG").c_str(), 0755);  // a folder is no message, but its name is one
  const fixtures::RenderedStore store = ReadFolder(dir.Path());
  ASSERT_EQ(store.messages.size(), 3u);
  EXPECT_EQ(store.messages[0].body, (Lines{"AREA:RU.MODEM", "one"}));
  EXPECT_EQ(store.messages[1].body, Lines{"two"});
  EXPECT_EQ(store.messages[2].body, Lines{"ten"});
  // The AREA line supplies the name in the separator. A message without one has only its number,
  // taken from the file name: 10.MSG is #10 though it comes third.
  EXPECT_NE(store.dump.find("\x0C\xC4 RU.MODEM #1\r\n"), std::string::npos);
  EXPECT_NE(store.dump.find("\x0C\xC4 #10\r\n"), std::string::npos);
  EXPECT_EQ(store.damage, "cannot read 4.MSG: not a regular file");
}

TEST(MessageFolderTest, HeaderAndKludgesGiveTheAddresses) {
  // The header set below has zone 0 and no origin point. INTL, destination first, supplies zone 2
  // and FMPT the point 3, while the destination's point 7 comes from the header. The literal is
  // split because F would be taken into the hex escape.
  StoreMessage message = Numbered(
      "\x01INTL 2:5020/2 2:5020/1\r\x01"
      "FMPT 3\rText\r");
  message.origin = {0, 5020, 1, 0};
  message.destination = {0, 5020, 2, 7};
  message.from = "Sysop";
  const std::string bytes = fixtures::StoredMessageOf(message);
  const fixtures::RenderedStore store =
      fixtures::Render([&](StoreRendering& out, StoreDamage& damage) {
        StoreFile file(bytes);
        ReadStoredMessage(file, 1, "1.MSG", out, damage);
      });
  ASSERT_EQ(store.messages.size(), 1u);
  EXPECT_EQ(store.messages[0].header,
            (Lines{"From:   Sysop                           2:5020/1.3",
                   "To:     All                             2:5020/2.7", "Subj:   Modem"}));
  EXPECT_EQ(store.messages[0].body.back(), "Text");
  EXPECT_EQ(store.damage, "");
}

TEST(MessageFolderTest, ShortFileIsNamedAndPassedOver) {
  testing::TempDir dir;
  // The message header takes 190 bytes: 189 is one short of it, and 192 leaves two bytes of text,
  // "tw".
  dir.Write("1.MSG", fixtures::StoredMessageOf(Numbered("one\r")).substr(0, 189));
  dir.Write("2.MSG", fixtures::StoredMessageOf(Numbered("two")).substr(0, 192));  // no NUL
  const fixtures::RenderedStore store = ReadFolder(dir.Path());
  ASSERT_EQ(store.messages.size(), 1u);
  EXPECT_EQ(store.messages[0].body, Lines{"tw"});
  EXPECT_EQ(store.damage, "1.MSG is shorter than a message header");
}

}  // namespace
}  // namespace tamrix
