#include "app/session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/virtual_console.h"

namespace tamrix {
namespace {

// A lead line and count messages of the default layout.
std::string Dump(int count) {
  std::string dump = "lead\r\n";
  for (int i = 0; i < count; ++i) {
    dump += "\x0C\xC4 " + std::to_string(i) + "\r\nFrom:   A\r\nTo:     B\r\nSubj:   S\r\nbody\r\n";
  }
  return dump;
}

// What a start ends in, and what is left to tell once the screen is back.
TEST(SessionTest, AStartEndsAsTheDumpAllows) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<PcKey> keys;  // typed before the start
    Session::Started started;
    int messages;  // indexed
    std::string note;  // its start, for a note that names a library's reason
  };
  const Case cases[] = {
      {"a plain dump", Dump(20), {}, Session::Started::Ready, 20, ""},
      {"Esc while loading", Dump(20), {pc::kEsc}, Session::Started::Aborted, 8, ""},
      {"a gzip stream with nothing in it", std::string("\x1F\x8B\x08\x00", 4) + std::string(64, 'x'),
       {}, Session::Started::Failed, 0, "nothing could be decompressed from this gzip stream"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    testing::VirtualConsole virtualConsole;
    Session session{Settings{}};
    ASSERT_TRUE(session.Open(dir.Write("dump.msg", c.bytes)));
    for (const PcKey key : c.keys) virtualConsole.keyboard.Push(key);
    EXPECT_EQ(session.Start(virtualConsole.console), c.started);
    EXPECT_EQ(session.note().substr(0, c.note.size()), c.note);
    EXPECT_EQ(session.note().empty(), c.note.empty());
    EXPECT_EQ(virtualConsole.screen.RowText(1).substr(0, 10), " DUMP.MSG ");
    EXPECT_EQ(session.viewer().view().Messages().Count(), c.messages);
    session.End();
    EXPECT_TRUE(virtualConsole.screen.CursorVisible());
  }
}

}  // namespace
}  // namespace tamrix
