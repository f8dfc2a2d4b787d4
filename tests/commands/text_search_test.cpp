#include "app/commands/text_search.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "platform/cp866.h"
#include "search/select_fixture.h"

namespace tamrix::testing {
namespace {

// Nine messages, so that the box looks at the keyboard once per pass.
std::string NineMessages() {
  return Dump({
      Message("Sysop", "All", "Greetings", {"say HELLO there"}),       // hit
      Message("Ivan", "All", "Two", {"first", "Hello"}),               // hit
      Message("Olga", "All", "Three", {"xhElLoy"}),                    // hit
      Message("hello", "hello", "hello", {"nothing"}),                 // header only
      Message("A", "B", "Empty", {}, "hello"),                         // no body line
      Message("A", "B", "Split", {"hel", "lo"}),                       // across lines
      Message("A", "B", "Edge", {std::string(250, 'x') + "hello"}),    // hit
      Message("A", "B", "Beyond", {std::string(251, 'x') + "hello"}),  // past 255
      Message("A", "B", "Closing", {"body"}, "hello"),                 // closing line
  });
}

TEST(TextSearchTest, FindsThePatternInAnyCaseInTheShownBodyLinesOnly) {
  SelectFixture run(NineMessages());
  ASSERT_EQ(run.messages.Count(), 9);
  ASSERT_EQ(run.messages.At(4).bodyLines, 0);
  run.view.MoveTo(5);
  run.Mark({1});
  run.messages.At(3).flags |= 0x0080;  // a stale hit bit
  const std::vector<Cell> before = run.Cells();
  run.keyboard.Type("hello");
  run.keyboard.Push(pc::kEnter);

  EXPECT_TRUE(SearchCommand(run.Context()));
  EXPECT_EQ(run.Results(), (std::vector<int>{0, 1, 2, 6}));
  EXPECT_EQ(run.view.Mode(), ViewMode::Searched);
  EXPECT_EQ(run.view.Current(), 0);
  EXPECT_EQ(run.view.Count(), 4);
  EXPECT_EQ(run.view.SavedCurrent(), 5);
  EXPECT_EQ(run.view.Caption(), "View searched");
  EXPECT_EQ(run.view.SearchPattern(), "HELLO");
  ASSERT_NE(run.view.HeldSkipTable(), nullptr);
  EXPECT_EQ(*run.view.HeldSkipTable(), BuildSkipTable("HELLO"));
  EXPECT_EQ(run.messages.At(1).flags, kMarkFlag | kHitFlag);
  EXPECT_EQ(run.messages.At(3).flags, 0);
  EXPECT_EQ(run.keyboard.ReadsPastEnd(), 0u);
  // The box is gone and nothing above the bar changed.
  const std::vector<Cell> after = run.Cells();
  EXPECT_TRUE(std::equal(before.begin(), before.end() - 80, after.begin()));
}

TEST(TextSearchTest, FoldsCyrillicAndTheLetterEn) {
  struct Case {
    const char* body;
    const char* typed;
    bool hit;
  };
  const Case cases[] = {
      {"\x8F\x90\x88\x82\x85\x92", "\xAF\xE0\xA8\xA2\xA5\xE2", true},  // ПРИВЕТ / привет
      {"\xAF\xE0\xA8\xA2\xA5\xE2", "\x8F\x90\x88\x82\x85\x92", true},
      {"\xAD\xA5\xE2", "h", true},  // нет: small EN matches Latin h
      {"Hi", "\x8D", true},         // capital EN matches Latin H
      {"\x8D", "\xAD", true},
      {"\xF1", "\xF0", false},  // IO: small and capital differ
      {"\xF0", "\xF1", false},
      {"\xF0", "\xF0", true},
      {"\x85", "E", false},  // Cyrillic and Latin E differ
  };
  for (const Case& c : cases) {
    SelectFixture run(Dump({Message("A", "B", "C", {c.body})}));
    run.keyboard.Type(c.typed);
    run.keyboard.Push(pc::kEnter);
    EXPECT_EQ(SearchCommand(run.Context()), c.hit)
        << Cp866ToUtf8(c.body) << " / " << Cp866ToUtf8(c.typed);
  }
}

// With fewer than eight messages the box never reads a key, so the script
// goes to the prompt and the question alone.
TEST(TextSearchTest, QuestionAfterAPassWithoutHits) {
  struct Case {
    const char* name;
    std::vector<PcKey> keys;
    std::string barAtEnd;  // prefix of the bar when the script ran out; "" when it did not
    std::vector<int> results;
  };
  const std::vector<PcKey> noMatch = {'z', 'z', 'z', pc::kEnter};
  auto then = [&noMatch](std::vector<PcKey> more) {
    std::vector<PcKey> keys = noMatch;
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
  };
  const std::string question = "Not found :-( Once again ? (Y/n)";
  const Case cases[] = {
      {"Esc at the first prompt", {pc::kEsc}, "", {}},
      {"an empty pattern finds nothing", {pc::kEnter}, question, {}},
      {"blanks only are an empty pattern", {' ', ' ', pc::kEnter}, question, {}},
      {"Y reopens with the text", then({'Y'}), "Search:zzz", {}},
      {"Enter reopens with the text", then({pc::kEnter}), "Search:zzz", {}},
      {"lower-case y is ignored", then({'y'}), question, {}},
      {"function keys are ignored", then({pc::kF1}), question, {}},
      {"N ends", then({'N'}), "", {}},
      {"Esc ends", then({pc::kEsc}), "", {}},
      {"the same text again", then({'Y', pc::kEnter, 'N'}), "", {}},
      {"a new text after Y", then({'Y', 'b', 'e', 't', 'a', pc::kEnter}), "", {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectFixture run(Dump({Message("A", "B", "C", {"alpha"}), Message("A", "B", "C", {"beta"}),
                            Message("A", "B", "C", {"gamma"})}));
    for (PcKey key : c.keys) run.keyboard.Push(key);
    const bool entered = SearchCommand(run.Context());
    EXPECT_EQ(entered, !c.results.empty());
    EXPECT_EQ(run.Results(), c.results);
    EXPECT_EQ(run.barAtEnd.substr(0, c.barAtEnd.size()), c.barAtEnd);
    EXPECT_EQ(run.barAtEnd.empty(), c.barAtEnd.empty());
    if (!entered) {
      EXPECT_EQ(run.Bar(), run.PositionBar("View All - 1 of 3 (2 left)"));
      EXPECT_EQ(run.view.Mode(), ViewMode::All);
      EXPECT_EQ(run.view.HeldSkipTable(), nullptr);
      EXPECT_EQ(run.view.Count(), 3);
    }
  }
}

// Seven messages make seven polls: the box never looks at the keys, so
// an Esc typed ahead stays for the browse loop (there it leaves the
// selection), however many chunks the search reads.
TEST(TextSearchTest, EscTypedAheadOfSevenMessagesIsLeftForTheSelection) {
  std::vector<std::string> messages;
  for (int m = 0; m < 7; ++m) messages.push_back(Message("A", "B", "C", {"hello", "tail"}));
  SelectFixture run(Dump(messages));
  run.keyboard.Type("hello");
  run.keyboard.Push(pc::kEnter);
  run.keyboard.Push(pc::kEsc);
  EXPECT_TRUE(SearchCommand(run.Context()));
  EXPECT_EQ(run.Results(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(run.keyboard.Remaining(), 1u);
}

// Within one message of many chunks the box looks at the keys on every
// eighth chunk read, so a lone long message can still be aborted.
TEST(TextSearchTest, EscStopsASearchWithinOneLongMessage) {
  const std::vector<std::string> lines(40000, std::string(60, 'x'));  // about 19 chunks
  SelectFixture run(Dump({Message("A", "B", "C", lines)}));
  run.keyboard.Type("absent");
  run.keyboard.Push(pc::kEnter);
  run.keyboard.Push(pc::kEsc);
  EXPECT_FALSE(SearchCommand(run.Context()));
  const std::string question = "Search aborted :-( Once again ? (Y/n)";
  EXPECT_EQ(run.barAtEnd.substr(0, question.size()), question);
}

// A file cut short under the viewer: the search says so before its
// outcome, whose count lacks the messages cut off; an intact file says
// nothing.
TEST(TextSearchTest, AFileCutShortIsReportedAfterThePass) {
  for (const bool cut : {false, true}) {
    SelectFixture run(NineMessages());
    if (cut) {
      ASSERT_EQ(truncate(run.path.c_str(), int64_t{run.messages.At(4).startPos}), 0);
    }
    run.keyboard.Type("hello");
    run.keyboard.Push(pc::kEnter);
    const bool entered = SearchCommand(run.Context());
    const std::string note = "The file has changed :-( Press key...";
    EXPECT_EQ(run.barAtEnd.substr(0, note.size()) == note, cut) << run.barAtEnd;
    EXPECT_TRUE(entered);
    EXPECT_EQ(run.Results(), (cut ? std::vector<int>{0, 1, 2} : std::vector<int>{0, 1, 2, 6}));
  }
}

TEST(TextSearchTest, EscInTheBoxAbortsThePass) {
  SelectFixture run(NineMessages());
  run.keyboard.Type("hello");
  run.keyboard.Push(pc::kEnter);
  run.keyboard.Push(pc::kEsc);  // read by the box at the eighth message
  EXPECT_FALSE(SearchCommand(run.Context()));
  const std::string question = "Search aborted :-( Once again ? (Y/n)";
  EXPECT_EQ(run.barAtEnd.substr(0, question.size()), question);
  EXPECT_EQ(run.Bar(), run.PositionBar("View All - 1 of 9 (8 left)"));
  EXPECT_EQ(run.view.Results(), nullptr);
  EXPECT_EQ(run.view.HeldSkipTable(), nullptr);

  // Once again, now with nothing waiting: the pass runs to its end.
  SelectFixture again(NineMessages());
  again.keyboard.Type("hello");
  for (PcKey key : {pc::kEnter, pc::kEsc, PcKey{'Y'}, pc::kEnter}) again.keyboard.Push(key);
  EXPECT_TRUE(SearchCommand(again.Context()));
  EXPECT_EQ(again.Results(), (std::vector<int>{0, 1, 2, 6}));
}

TEST(TextSearchTest, DoesNothingInsideASelection) {
  SelectFixture run(NineMessages());
  run.Select({3, 5});
  const std::vector<Cell> before = run.Cells();
  run.keyboard.Type("hello");
  run.keyboard.Push(pc::kEnter);
  EXPECT_FALSE(SearchCommand(run.Context()));
  EXPECT_EQ(run.keyboard.Remaining(), 6u);
  EXPECT_EQ(run.Cells(), before);
  EXPECT_EQ(run.Results(), (std::vector<int>{3, 5}));
}

}  // namespace
}  // namespace tamrix::testing
