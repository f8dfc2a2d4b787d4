#include "app/body_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/memory_source.h"
#include "support/naive_find.h"
#include "support/screen_probe.h"
#include "support/virtual_console.h"

namespace tamrix {
namespace {

using testing::AllCells;
using testing::MemorySource;
using testing::NaiveFind;
using testing::VirtualConsole;

constexpr uint8_t kBody = 0x07, kRule = 0x09, kQuote = 0x0E, kMatch = 0x4F, kBox = 0x1F;
constexpr uint8_t kTop = 6, kBottom = 24;  // the body band of 80 x 25
constexpr int kHeight = kBottom - kTop + 1;
const std::string kPattern = "AA";  // folded

// Body lines with quoted ones, matches of kPattern (two in "aaaa"), lines
// wider than the window and longer than 255 characters, and empty lines.
std::vector<std::string> BodyLines(int count) {
  const std::string kinds[] = {
      "> quoted",           "AB> aaaa", "plain aa", "", "AB>aa", std::string(90, 'x') + "aa",
      std::string(300, 'a')};
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) {
    lines.push_back(kinds[i % 7] + " " + std::to_string(i));
  }
  return lines;
}

// The list the body view replaces: every line added to a plain scroll view,
// coloured by the quote rule, and in a search the matches that the naive
// search finds on the screen coloured too.
class FullList : public ScrollView {
 public:
  FullList(Console& host, const std::vector<std::string>& body, bool searched)
      : ScrollView(host, 1, kTop, 80, kBottom, kBody, kRule, 0), searched_(searched) {
    for (const std::string& line : body) AddLine(line, IsQuoted(line) ? kQuote : kBody);
    Reset();
  }
  void DrawLines(int32_t first, int32_t last, int startRow) override {
    ScrollView::DrawLines(first, last, startRow);
    if (!searched_) return;
    const ActiveWindow active(*this);
    for (int row = startRow; first <= last && row <= height; ++first, ++row) {
      const std::string text = screen().ReadChars(width, row, 1);
      size_t from = 0;
      for (int p; (p = NaiveFind(std::string_view(text).substr(from), kPattern)) >= 0;) {
        screen().SetAttributes(static_cast<int>(kPattern.size()), row,
                               static_cast<int>(from) + p + 1, kMatch);
        from += static_cast<size_t>(p) + kPattern.size();
      }
    }
  }

 private:
  bool searched_;
};

// The body view over a file that holds the lines after a first line, in
// the full view or in a search selection of its one message, the kludges
// shown or hidden; each read of the file takes readDelay. Its keys come
// from keys when one is given, else from v.keyboard.
struct BoundedView {
  BoundedView(const std::vector<std::string>& lines, bool searched,
              std::chrono::milliseconds readDelay = {}, bool kludgesHidden = false,
              Keyboard* keys = nullptr) {
    std::string bytes = "before the body\r\n";
    const auto position = static_cast<int64_t>(bytes.size());
    for (const std::string& line : lines) bytes += line + "\r\n";
    auto source = std::make_unique<MemorySource>(bytes);
    source->readDelay = readDelay;
    file.Open(std::move(source));
    MessageEntry entry;
    entry.flags = kHitFlag;
    messages.Append(entry);
    state.ShowAll();
    state.SetKludgesHidden(kludgesHidden);
    if (searched) {
      state.SetSearchPattern(kPattern);
      state.HoldSkipTable(kPattern);
      state.EnterSelection(ViewMode::Searched, 0);
    }
    if (keys != nullptr) console.emplace(v.screen, *keys, v.console.screenRect);
    view = std::make_unique<BodyView>(
        console ? *console : v.console, kTop, 80, kBottom,
        BodyView::Colours{kBody, kRule, kQuote, kMatch, kBox, kQuote, {}, {}, {}, {}}, state,
        tables);
    view->LoadBody(file, position, static_cast<int32_t>(lines.size()));
  }
  VirtualConsole v;
  std::optional<Console> console;  // over v.screen and the keys given
  MessageFile file;
  MessageList messages;
  ViewState state{messages};
  LineTables tables;
  std::unique_ptr<BodyView> view;
};

enum class Move { LineUp, LineDown, PageUp, PageDown, Home, End };

bool Apply(ScrollView& view, Move move) {
  switch (move) {
    case Move::LineUp:
      return view.LineUp();
    case Move::LineDown:
      return view.LineDown();
    case Move::PageUp:
      return view.PageUp();
    case Move::PageDown:
      return view.PageDown();
    case Move::Home:
      return view.GoHome();
    case Move::End:
      return view.GoEnd();
  }
  return false;
}

// Edges first (up at the top, End, down at the bottom, Home), then moves
// at random.
std::vector<Move> Moves() {
  std::vector<Move> moves = {Move::LineUp, Move::PageUp,   Move::LineDown, Move::PageDown,
                             Move::End,    Move::LineDown, Move::PageDown, Move::LineUp,
                             Move::PageUp, Move::Home,     Move::End,      Move::Home};
  std::mt19937 random(12);
  for (int i = 0; i < 150; ++i) moves.push_back(static_cast<Move>(random() % 6));
  return moves;
}

// Carries out the same moves on the body view and on the list, expecting
// the same screens, the indicator included.
void ExpectSameScreens(BoundedView& bounded, VirtualConsole& reference, FullList& full) {
  for (ScrollView* view :
       {static_cast<ScrollView*>(bounded.view.get()), static_cast<ScrollView*>(&full)}) {
    view->ShowIndicator();
    view->Draw(1);
  }
  int step = 0;
  for (const Move move : Moves()) {
    const bool moved = Apply(*bounded.view, move);
    ASSERT_EQ(moved, Apply(full, move)) << "move " << step;
    if (moved) {
      bounded.view->ShowIndicator();
      full.ShowIndicator();
    }
    ASSERT_EQ(bounded.view->top, full.top) << "move " << step;
    ASSERT_EQ(bounded.view->bottom, full.bottom) << "move " << step;
    ASSERT_EQ(AllCells(bounded.v.screen), AllCells(reference.screen)) << "move " << step;
    ASSERT_LE(bounded.view->HeldLines(), size_t{BodyView::kHeldScreens} * kHeight);
    ++step;
  }
}

TEST(BodyViewTest, ShowsWhatTheListOfEveryLineShowsAtEveryPosition) {
  struct Case {
    int lines;
    bool searched, mappedFirst;
  };
  const Case cases[] = {{0, false, false},
                        {1, true, false},
                        {kHeight - 1, true, false},
                        {kHeight, false, false},
                        {kHeight + 1, true, true},
                        {3 * kHeight + 2, true, false},
                        {700, true, false},
                        {5000, false, true},
                        // End finds the lines on several threads.
                        {LineTable::kParallelMarks * LineTable::kSpacing + 3000, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines" + (c.searched ? ", searched" : "") +
                 (c.mappedFirst ? ", mapped first" : ""));
    const std::vector<std::string> lines = BodyLines(c.lines);
    BoundedView bounded(lines, c.searched);
    VirtualConsole reference;
    FullList full(reference.console, lines, c.searched);
    if (c.mappedFirst) {
      bounded.view->MapLines();
      ASSERT_TRUE(bounded.view->LinesMapped());
    }
    ExpectSameScreens(bounded, reference, full);
  }
}

// Body lines with kludges and SEEN-BY lines: every hiddenEvery-th line, and
// the lines around each multiple of the map's spacing.
std::vector<std::string> KludgedLines(int count, int hiddenEvery) {
  std::vector<std::string> lines = BodyLines(count);
  for (int i = 1; i <= count; ++i) {
    const int nearMark = (i + 1) % ShownLines::kSpacing;
    if (i % hiddenEvery == 0 || nearMark <= 2) {
      lines[static_cast<size_t>(i - 1)] = (i % 2 == 0 ? "\x01MSGID: " : "SEEN-BY: ") + lines[static_cast<size_t>(i - 1)];
    }
  }
  return lines;
}

std::vector<std::string> ShownOf(const std::vector<std::string>& lines) {
  std::vector<std::string> shown;
  for (const std::string& line : lines) {
    if (!HiddenWithKludges(line)) shown.push_back(line);
  }
  return shown;
}

TEST(BodyViewTest, WithKludgesHiddenShowsWhatTheListOfTheShownLinesShows) {
  struct Case {
    int lines, hiddenEvery;
    bool searched, mappedFirst;
  };
  const Case cases[] = {{40, 1, false, false},  // nothing shown
                        {3 * kHeight, 1, true, true},
                        {kHeight + 4, 7, true, false},
                        {3000, 3, true, false},
                        {3000, 2, false, true},
                        // Until the map is whole, the count is a bound.
                        {20000, 5, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines, every " + std::to_string(c.hiddenEvery) +
                 " hidden" + (c.searched ? ", searched" : "") +
                 (c.mappedFirst ? ", mapped first" : ""));
    const std::vector<std::string> lines = KludgedLines(c.lines, c.hiddenEvery);
    BoundedView bounded(lines, c.searched, {}, true);
    VirtualConsole reference;
    FullList full(reference.console, ShownOf(lines), c.searched);
    if (c.mappedFirst) {
      bounded.view->MapLines();
      ASSERT_TRUE(bounded.view->LinesMapped());
    }
    ExpectSameScreens(bounded, reference, full);
  }
}

TEST(BodyViewTest, KTogglesKeepingTheTopLine) {
  const std::vector<std::string> lines = KludgedLines(2000, 4);
  const std::vector<std::string> shown = ShownOf(lines);
  BoundedView bounded(lines, false);
  bounded.view->Draw(1);
  ASSERT_TRUE(bounded.view->PageDown());
  const int32_t fileTop = bounded.view->top;  // a hidden line: the next shown one goes on top
  ASSERT_TRUE(HiddenWithKludges(lines[static_cast<size_t>(fileTop - 1)]));
  const std::string& topShown = lines[static_cast<size_t>(fileTop)];
  const auto firstShown =
      static_cast<int32_t>(std::find(shown.begin(), shown.end(), topShown) - shown.begin() + 1);

  bounded.state.SetKludgesHidden(true);
  bounded.view->ShowKludgesAsSet();
  EXPECT_EQ(bounded.view->top, firstShown);
  EXPECT_EQ(bounded.view->Count(), static_cast<int32_t>(shown.size()));
  VirtualConsole hidden;
  FullList hiddenList(hidden.console, shown, false);
  hiddenList.top = firstShown;
  hiddenList.bottom = firstShown + kHeight - 1;
  hiddenList.ShowIndicator();
  hiddenList.Draw(1);
  EXPECT_EQ(AllCells(bounded.v.screen), AllCells(hidden.screen));

  bounded.state.SetKludgesHidden(false);
  bounded.view->ShowKludgesAsSet();
  EXPECT_EQ(bounded.view->top, fileTop + 1);
  VirtualConsole whole;
  FullList wholeList(whole.console, lines, false);
  wholeList.top = fileTop + 1;
  wholeList.bottom = fileTop + kHeight;
  wholeList.ShowIndicator();
  wholeList.Draw(1);
  EXPECT_EQ(AllCells(bounded.v.screen), AllCells(whole.screen));
}

TEST(BodyViewTest, FidoNetLinesTakeTheirOwnColours) {
  struct Case {
    std::string line;
    uint8_t colour;
  };
  const Case cases[] = {
      {"plain text", 0x07},
      {"AB> quoted once", 0x0E},
      {"IP>> quoted twice", 0x06},
      {"XX>>> quoted three times", 0x06},
      {">> at the start", 0x06},
      {"> > not deeper", 0x0E},
      {"---", 0x08},
      {"--- GoldED+/LNX 1.1.5", 0x08},
      {"----- not a tearline", 0x07},
      {"---not one either", 0x07},
      {" * Origin: Somewhere (2:5020/1)", 0x0B},
      {"* Origin: not at column 2", 0x07},
      {"SEEN-BY: 5020/1 2", 0x03},
      {"\x01MSGID: 2:5020/1 1234abcd", 0x05},
      {"\x01PATH: 5020/1", 0x05},
      {std::string(300, 'x') + ">> long", 0x07},
  };
  // Lines of a kind whose colour is not set keep the colour they have as text.
  const Case unset[] = {{"--- GoldED", 0x07}, {"\x01MSGID:> odd", 0x0E}, {"IP>> twice", 0x0E}};
  std::vector<std::string> lines;
  for (const Case& c : cases) lines.push_back(c.line);
  BoundedView bounded(lines, false);
  bounded.view = std::make_unique<BodyView>(
      bounded.v.console, kTop, 80, kBottom,
      BodyView::Colours{kBody, kRule, kQuote, kMatch, kBox, 0x06, 0x08, 0x0B, 0x03, 0x05},
      bounded.state, bounded.tables);
  bounded.view->LoadBody(bounded.file,
                         static_cast<int64_t>(std::string("before the body\r\n").size()),
                         static_cast<int32_t>(lines.size()));
  bounded.view->Draw(1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(bounded.v.screen.At(kTop + static_cast<int>(i), 1).attr, cases[i].colour)
        << '"' << cases[i].line << '"';
  }

  std::vector<std::string> plain;
  for (const Case& c : unset) plain.push_back(c.line);
  BoundedView unsetView(plain, false);
  unsetView.view->Draw(1);
  for (size_t i = 0; i < std::size(unset); ++i) {
    EXPECT_EQ(unsetView.v.screen.At(kTop + static_cast<int>(i), 1).attr, unset[i].colour)
        << '"' << unset[i].line << '"';
  }
}

TEST(BodyViewTest, MappingStopsAtAKeyAndLeavesIt) {
  BoundedView bounded(BodyLines(BodyView::kMapAheadLines + 1), false);
  bounded.v.keyboard.Push(pc::kEsc);
  bounded.view->MapLines();
  EXPECT_FALSE(bounded.view->LinesMapped());
  EXPECT_EQ(bounded.v.keyboard.Remaining(), 1u);
  bounded.v.keyboard.ReadKey();
  bounded.view->MapLines();
  EXPECT_TRUE(bounded.view->LinesMapped());
}

// Keeps the screen as the first Present shows it, and counts the polls for
// a key made before it.
class PresentRecorder : public ScriptedKeyboard {
 public:
  void Present() override {
    if (pollsBefore >= 0) return;
    presented = AllCells(*screen);
    pollsBefore = polls;
  }
  const Screen* screen = nullptr;
  std::vector<Cell> presented;
  int pollsBefore = -1;  // none presented yet
  int polls = 0;

 protected:
  bool KeyAvailable() override {
    ++polls;
    return ScriptedKeyboard::KeyAvailable();
  }
};

TEST(BodyViewTest, TheDrawnScreenShowsBeforeTheLinesAreMapped) {
  PresentRecorder keys;
  BoundedView bounded(BodyLines(BodyView::kMapAheadLines + 1), false, {}, false, &keys);
  keys.screen = &bounded.v.screen;
  bounded.view->Draw(1);
  const std::vector<Cell> drawn = AllCells(bounded.v.screen);
  bounded.view->MapLines();
  ASSERT_TRUE(bounded.view->LinesMapped());
  EXPECT_GT(keys.polls, 0) << "the pass asked for keys";
  EXPECT_EQ(keys.pollsBefore, 0) << "presented before the pass";
  EXPECT_EQ(keys.presented, drawn);
}

TEST(BodyViewTest, EscWhileAMoveFindsItsLinesStopsTheMove) {
  // Lines found one pass at a time, and on several threads from a file
  // slow enough for the box to see the Esc before they are found.
  for (const int count : {3000, LineTable::kParallelMarks * LineTable::kSpacing + 3000}) {
    SCOPED_TRACE(std::to_string(count) + " lines");
    const std::vector<std::string> lines = BodyLines(count);
    BoundedView bounded(lines, false, std::chrono::milliseconds(count > 3000 ? 20 : 0));
    bounded.view->reachQuietly = std::chrono::milliseconds(0);  // the box at once
    VirtualConsole reference;
    FullList full(reference.console, lines, false);
    bounded.view->Draw(1);
    full.Draw(1);
    const std::vector<Cell> firstScreen = AllCells(bounded.v.screen);
    bounded.v.keyboard.Push(pc::kEsc);
    EXPECT_FALSE(bounded.view->GoEnd());
    EXPECT_TRUE(bounded.v.keyboard.Exhausted()) << "the box read the Esc";
    EXPECT_EQ(bounded.view->top, 1);
    EXPECT_EQ(AllCells(bounded.v.screen), firstScreen) << "the box is gone";
    for (const Move move : {Move::End, Move::PageUp, Move::LineUp, Move::Home, Move::End}) {
      ASSERT_TRUE(Apply(*bounded.view, move));
      ASSERT_TRUE(Apply(full, move));
      ASSERT_EQ(AllCells(bounded.v.screen), AllCells(reference.screen));
    }
    EXPECT_TRUE(bounded.view->LinesMapped());
  }
}

}  // namespace
}  // namespace tamrix
