#include "app/session.h"

#include <gtest/gtest.h>

#include <optional>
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

// Leaving a dump with Alt-X keeps where it was left; the next viewing, in
// this run or a later one, opens there, until the dump changes.
TEST(SessionTest, ADumpOpensWhereItWasLeft) {
  testing::TempDir dir;
  const std::string dump = dir.Write("dump.msg", Dump(20));
  StateStore store(dir.Path("state"));
  const auto view = [&](StateStore& states, const std::vector<PcKey>& keys) {
    testing::VirtualConsole virtualConsole;
    Session session{Settings{}};
    EXPECT_TRUE(session.Open(dump));
    session.KeepStateIn(states);
    // Keys typed while it loads are not for the browse loop.
    EXPECT_EQ(session.Start(virtualConsole.console), Session::Started::Ready);
    for (const PcKey key : keys) virtualConsole.keyboard.Push(key);
    virtualConsole.keyboard.Push(pc::kAltX);
    session.viewer().BrowseLoop();
    session.End();
    return states.Load(dump);
  };
  // Message 5 shown and marked, the bookmark on 3, message 9 seen on the way.
  const std::vector<PcKey> keys = {pc::kRight, pc::kRight, pc::kTab, pc::kRight, pc::kRight,
                                   pc::kRight, pc::kRight, pc::kRight, pc::kRight, pc::kLeft,
                                   pc::kLeft,  pc::kLeft,  pc::kLeft,  pc::kSpace};
  const std::optional<DumpState> left = view(store, keys);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->shown, 5);
  EXPECT_EQ(left->marks, (std::vector<DumpState::Run>{{5, 5}}));
  EXPECT_EQ(left->bookmark, 3);
  EXPECT_EQ(left->highestShown, 9);

  StateStore later(store.Folder());
  testing::VirtualConsole virtualConsole;
  Session session{Settings{}};
  ASSERT_TRUE(session.Open(dump));
  session.KeepStateIn(later);
  ASSERT_EQ(session.Start(virtualConsole.console), Session::Started::Ready);
  const ViewState& restored = session.viewer().view();
  EXPECT_EQ(restored.Current(), 4);
  EXPECT_EQ(restored.MarkedCount(), 1);
  EXPECT_TRUE(restored.CurrentEntry().IsMarked());
  EXPECT_EQ(restored.Bookmark(), 2);
  session.End();
  EXPECT_EQ(later.Load(dump), left) << "the highest shown stays over a shorter viewing";

  dir.Write("dump.msg", Dump(21));
  const std::optional<DumpState> changed = view(store, {});
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->shown, 1);
  EXPECT_TRUE(changed->marks.empty());
  EXPECT_EQ(changed->highestShown, 1);
}

// A state kept for another count of messages (the same file read with
// another separator) is not put back.
TEST(SessionTest, AStateOfAnotherCountIsNotRestored) {
  testing::TempDir dir;
  testing::VirtualConsole virtualConsole;
  Session session{Settings{}};
  ASSERT_TRUE(session.Open(dir.Write("dump.msg", Dump(20))));
  ASSERT_EQ(session.Start(virtualConsole.console), Session::Started::Ready);
  DumpState other;
  other.messageCount = 21;
  other.shown = 7;
  other.marks = {{1, 2}};
  ViewState& view = session.viewer().view();
  EXPECT_FALSE(RestoreView(view, other));
  EXPECT_EQ(view.Current(), 0);
  EXPECT_EQ(view.MarkedCount(), 0);
  other.messageCount = 20;
  EXPECT_TRUE(RestoreView(view, other));
  EXPECT_EQ(view.Current(), 6);
  EXPECT_EQ(view.MarkedCount(), 2);
}

}  // namespace
}  // namespace tamrix
