#include "app/areas/area_browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scripted_keyboard.h"
#include "support/scarce_threads.h"
#include "support/temp_dir.h"

namespace tamrix {
namespace {

// count messages of the default layout, each From line naming the area.
std::string Dump(int count, const std::string& from) {
  std::string dump = "lead\r\n";
  for (int i = 0; i < count; ++i) {
    dump += "\x0C\xC4 " + std::to_string(i) + "\r\nFrom:   " + from + "\r\nTo:     B\r\nSubj:   S\r\n" +
            "date\r\nbody\r\n";
  }
  return dump;
}

// Scripted keys that wait while hold says so (as a user waits for the
// figures), with the screen as it stood when each key was read.
class WatchingKeyboard : public ScriptedKeyboard {
 public:
  explicit WatchingKeyboard(const Screen& screen) : screen_(screen) {}
  std::function<bool()> hold;
  std::vector<std::string> screens;

 protected:
  bool KeyAvailable() override { return !(hold && hold()) && ScriptedKeyboard::KeyAvailable(); }
  PcKey NextKey() override {
    std::string text;
    for (int row = 1; row <= screen_.Rows(); ++row) text += screen_.RowText(row) + "\n";
    screens.push_back(text);
    return ScriptedKeyboard::NextKey();
  }

 private:
  const Screen& screen_;
};

struct ListRig {
  Screen screen{80, 25};
  WatchingKeyboard keyboard{screen};
  Console console{screen, keyboard, {1, 1, 80, 25}, [] { return uint64_t{123456}; }};

  // Keys are held until every area is counted, and while an area loads.
  void HoldUntilReady() {
    keyboard.hold = [this] {
      const std::string status = screen.RowText(25);
      return !status.starts_with("Area list - ") && !status.starts_with("View All - ");
    };
  }
  std::string Row(size_t key, int row) const {
    std::string text = keyboard.screens.at(key);
    size_t at = 0;
    for (int r = 1; r < row; ++r) at = text.find('\n', at) + 1;
    return text.substr(at, text.find('\n', at) - at);
  }
};

// The list of a folder and of named files, its figures counted, an area
// opened, left back to the list on its row, and the next one reached from
// inside an area. Without threads the list counts on its own.
TEST(AreaBrowserTest, ListsCountsOpensAndComesBack) {
  for (const int threads : {16, 0}) {
    SCOPED_TRACE(threads);
    testing::TempDir dir;
    ASSERT_EQ(mkdir(dir.Path("echo").c_str(), 0755), 0);
    dir.Write("echo/a.msg", Dump(3, "Alpha"));
    dir.Write("echo/b.msg", Dump(5, "Bravo"));
    dir.Write("echo/notes.txt", "no dump here\r\n");
    const std::string c = dir.Write("c.msg", Dump(4, "Charlie"));
    ListRig rig;
    rig.HoldUntilReady();
    for (const PcKey key : {pc::kDown, pc::kEnter, pc::kEsc, pc::kEnter, pc::kCtrlPgDn,
                            pc::kCtrlPgUp, pc::kEsc, PcKey{'q'}}) {
      rig.keyboard.Push(key);
    }
    const std::vector<std::string> notes =
        BrowseAreas(rig.console, Settings{}, ListAreas({dir.Path("echo"), c, dir.Path("none.msg")}),
                    std::nullopt, nullptr, testing::ThreadsUpTo(threads));
    EXPECT_TRUE(notes.empty());
    ASSERT_EQ(rig.keyboard.screens.size(), 8u);
    EXPECT_EQ(rig.Row(0, 1).substr(0, 7), " AREAS ");
    // The figures' columns of an area of that many messages and bytes.
    const auto figures = [](int messages, const std::string& dump) {
      const auto right = [](std::string text, size_t width) {
        return std::string(width - text.size(), ' ') + text;
      };
      return " │" + right(std::to_string(messages), 9) + " │" +
             right(std::to_string(dump.size()) + " B", 8) + " │ CP866";
    };
    const std::string name(41, ' ');
    // Every area is unread without a state kept for it.
    EXPECT_EQ(rig.Row(0, 3), "► a.msg" + name.substr(5) + figures(3, Dump(3, "Alpha")) +
                                 std::string(8, ' '));
    EXPECT_TRUE(rig.Row(0, 4).starts_with("► b.msg" + name.substr(5) + figures(5, Dump(5, "Bravo"))));
    EXPECT_EQ(rig.Row(0, 5).substr(0, 4 + c.size()), "► " + c);
    EXPECT_NE(rig.Row(0, 5).find(figures(4, Dump(4, "Charlie"))), std::string::npos);
    EXPECT_NE(rig.Row(0, 6).find("│ No such file or directory"), std::string::npos);
    EXPECT_EQ(rig.Row(0, 7).find_first_not_of(' '), std::string::npos);  // notes.txt is gone
    EXPECT_EQ(rig.Row(0, 25).substr(0, 27), "Area list - 1 of 4 (3 left)");
    EXPECT_EQ(rig.Row(2, 1).substr(0, 7), " B.MSG ");  // Enter on the second row
    EXPECT_EQ(rig.Row(2, 2), "From:   Bravo" + std::string(67, ' '));
    EXPECT_EQ(rig.Row(3, 25).substr(0, 18), "Area list - 2 of 4");  // Esc: back on its row
    EXPECT_NE(rig.Row(5, 1).find("C.MSG"), std::string::npos);  // Ctrl-PgDn: the next area
    EXPECT_EQ(rig.Row(6, 1).substr(0, 7), " B.MSG ");  // Ctrl-PgUp: back to the one before
    EXPECT_EQ(rig.Row(7, 25).substr(0, 18), "Area list - 2 of 4");
  }
}

// An area read to its last message loses its unread mark, in this run and
// the next; U opens the next area with unread messages at the first of them.
TEST(AreaBrowserTest, MarksAreasWithUnreadMessages) {
  testing::TempDir dir;
  const std::string a = dir.Write("a.msg", Dump(3, "Alpha"));
  const std::string b = dir.Write("b.msg", Dump(5, "Bravo"));
  const std::string c = dir.Write("c.msg", Dump(4, "Charlie"));
  StateStore states(dir.Path("state"));
  {
    ListRig rig;
    rig.HoldUntilReady();
    // Area b read to its end; a read up to its second message.
    for (const PcKey key : {pc::kDown, pc::kEnter, pc::kCtrlEnd, pc::kEsc, pc::kUp, pc::kEnter,
                            pc::kRight, pc::kEsc, PcKey{'u'}, pc::kEsc, PcKey{'u'}, pc::kEsc,
                            PcKey{'q'}}) {
      rig.keyboard.Push(key);
    }
    BrowseAreas(rig.console, Settings{}, ListAreas({a, b, c}), std::nullopt, &states);
    ASSERT_EQ(rig.keyboard.screens.size(), 13u);
    EXPECT_TRUE(rig.Row(4, 4).starts_with("  " + b));  // back from b, read whole
    EXPECT_TRUE(rig.Row(4, 3).starts_with("► " + a));
    EXPECT_EQ(rig.Row(9, 1).substr(0, 7), " C.MSG ");  // u from a: c, at its first message
    EXPECT_EQ(rig.Row(9, 25).substr(0, 17), "View All - 1 of 4");
    EXPECT_EQ(rig.Row(11, 1).substr(0, 7), " A.MSG ");  // u again: round to a, at message 3
    EXPECT_EQ(rig.Row(11, 25).substr(0, 17), "View All - 3 of 3");
  }
  ListRig rig;
  rig.HoldUntilReady();
  rig.keyboard.Push(PcKey{'q'});
  BrowseAreas(rig.console, Settings{}, ListAreas({a, b, c}), std::nullopt, &states);
  ASSERT_EQ(rig.keyboard.screens.size(), 1u);
  EXPECT_TRUE(rig.Row(0, 3).starts_with("  " + a));
  EXPECT_TRUE(rig.Row(0, 4).starts_with("  " + b));
  EXPECT_TRUE(rig.Row(0, 5).starts_with("► " + c));  // its first message only
  EXPECT_TRUE(states.Notes().empty());
}

// S searches every area; the list then shows the areas with hits and how
// many; Enter opens one in its search view, Esc there comes back to the
// narrowed list, and Esc in that list restores the whole one.
TEST(AreaBrowserTest, SearchNarrowsTheListToTheAreasWithHits) {
  testing::TempDir dir;
  const std::string a = dir.Write("a.msg", Dump(3, "Alpha"));
  std::string withWord = Dump(2, "Bravo");
  withWord += "\x0C\xC4 x\r\nFrom:   Z\r\nTo:     B\r\nSubj:   S\r\ndate\r\na modem here\r\n---\r\n\r\n";
  const std::string b = dir.Write("b.msg", withWord);
  const std::string c = dir.Write("c.msg", Dump(2, "Charlie") + "\x0C\xC4 y\r\nFrom: Q\r\n\r\n\r\n\r\nMODEM\r\n---\r\n\r\n");
  ListRig rig;
  rig.HoldUntilReady();
  rig.keyboard.Push(PcKey{'s'});
  rig.keyboard.Type("modem");
  for (const PcKey key : {pc::kEnter, pc::kDown, pc::kEnter, pc::kEsc, pc::kEsc, PcKey{'q'}}) {
    rig.keyboard.Push(key);
  }
  // Keys wait while the figures, a load or the search are under way.
  rig.keyboard.hold = [&rig] {
    const std::string status = rig.screen.RowText(25);
    for (int row = 1; row < 25; ++row) {
      if (rig.screen.RowText(row).find("Searching...") != std::string::npos) return true;
    }
    return !status.starts_with("Area list - ") && !status.starts_with("View searched - ") &&
           !status.starts_with("Areas with hits - ") && !status.starts_with("Search:");
  };
  BrowseAreas(rig.console, Settings{}, ListAreas({a, b, c}), std::nullopt, nullptr);
  ASSERT_EQ(rig.keyboard.screens.size(), 12u);
  EXPECT_EQ(rig.Row(7, 25).substr(0, 33), "Areas with hits - 1 of 2 (1 left)");
  EXPECT_TRUE(rig.Row(7, 3).starts_with("► " + b));
  EXPECT_TRUE(rig.Row(7, 3).ends_with("│ 1 hit        "));
  EXPECT_TRUE(rig.Row(7, 4).starts_with("► " + c));
  EXPECT_TRUE(rig.Row(7, 4).ends_with("│ 1 hit        "));
  EXPECT_EQ(rig.Row(9, 1).substr(0, 7), " C.MSG ");
  EXPECT_EQ(rig.Row(9, 25).substr(0, 22), "View searched - 1 of 1");
  EXPECT_EQ(rig.Row(10, 25).substr(0, 24), "Areas with hits - 2 of 2");
  EXPECT_EQ(rig.Row(11, 25).substr(0, 18), "Area list - 3 of 3");
  EXPECT_NE(rig.Row(11, 3).find("CP866"), std::string::npos);
}

// Esc while a large area is still being counted ends the list at once;
// the row says that it was not counted yet.
TEST(AreaBrowserTest, EscWhileCountingEndsTheList) {
  testing::TempDir dir;
  const std::string small = dir.Write("a.msg", Dump(3, "Alpha"));
  const std::string large = dir.Write("large.msg", Dump(3, "Large"));
  ASSERT_EQ(truncate(large.c_str(), off_t{16} << 30), 0);  // 16 GB, mostly a hole
  ListRig rig;
  rig.keyboard.Push(pc::kEsc);
  BrowseAreas(rig.console, Settings{}, ListAreas({small, large}), std::nullopt, nullptr);
  ASSERT_EQ(rig.keyboard.screens.size(), 1u);
  EXPECT_NE(rig.Row(0, 4).find("│ counting │"), std::string::npos) << rig.Row(0, 4);
  EXPECT_NE(rig.Row(0, 25).find("counting"), std::string::npos);
  EXPECT_EQ(rig.keyboard.ReadsPastEnd(), 0u);
}

}  // namespace
}  // namespace tamrix
