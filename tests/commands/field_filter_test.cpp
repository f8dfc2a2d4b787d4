/*
 * Runs the command that narrows the view to the messages sharing a field value with the current
 * one. Each test builds a SelectFixture over the same nine messages, chooses the current one,
 * queues any keys and calls FilterCommand, then inspects the view, flags, keyboard and screen.
 * Keys have to be queued beforehand, because the command runs to its end before the test regains
 * control. FieldMatches is also called directly, on single entries.
 */
#include "app/commands/field_filter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "search/field_match.h"
#include "search/select_fixture.h"

namespace tamrix::testing {
namespace {

// Nine messages, so that the box looks at the keyboard once per pass.
std::string Senders() {
  // The long names of messages 6 and 7 first differ at character 27, beyond the 25 that count.
  // Message 8 ends at character 23, so it matches neither of them, in either direction.
  return Dump({
      Message("Sysop", "All", "Re: Re: Meeting", {"0"}),
      Message("SYSOP", "Ivan", "Meeting", {"1"}),
      Message("  sysop", "Olga", "x", {"2"}),
      Message("Ivan", "ivan", "RE: meeting", {"3"}),
      Message("Ivan", "Olga", "re:meeting", {"4"}),
      Message("Ivan", "Olga", "Meeting notes", {"5"}),
      Message("Alexander Alexandrovich Pushkin", "", "", {"6"}),
      Message("Alexander Alexandrovich PuXXXX", "", "", {"7"}),
      Message("Alexander Alexandrovich", "", "x", {"8"}),
  });
}

TEST(FieldFilterTest, SelectsTheSameFieldValueAndStaysOnTheMessage) {
  struct Case {
    FieldKind kind;
    int32_t current;
    std::vector<int> results;
    // A position within results, not a message number: message 4 is at 1 in {3, 4, 5}.
    // SavedCurrent keeps the number in the full list.
    int32_t newCurrent;
  };
  // clang-format off
  const Case cases[] = {
      {FieldKind::From, 0, {0, 1, 2}, 0},        // Sysop in any case, leading blanks
      {FieldKind::From, 2, {0, 1, 2}, 2},
      {FieldKind::From, 4, {3, 4, 5}, 1},
      {FieldKind::Subj, 0, {0, 1, 3, 4}, 0},     // Re: prefixes, not "Meeting notes"
      {FieldKind::Subj, 4, {0, 1, 3, 4}, 3},
      {FieldKind::Subj, 5, {5}, 0},
      {FieldKind::From, 7, {6, 7}, 1},           // the first 25 characters agree
      {FieldKind::From, 8, {8}, 0},
      {FieldKind::Subj, 6, {6, 7}, 0},           // empty fields
      {FieldKind::To, 6, {6, 7, 8}, 0},
      {FieldKind::To, 1, {1, 3}, 0},
      {FieldKind::To, 4, {2, 4, 5}, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(static_cast<int>(c.kind)) + " at " +
                 std::to_string(c.current));
    SelectFixture run(Senders());
    run.view.MoveTo(c.current);
    run.Mark({c.current});
    const std::vector<Cell> before = run.Cells();
    EXPECT_TRUE(FilterCommand(c.kind, run.Context()));
    EXPECT_EQ(run.Results(), c.results);
    EXPECT_EQ(run.view.Mode(), ViewMode::Filtered);
    EXPECT_EQ(run.view.Current(), c.newCurrent);
    EXPECT_EQ(run.view.SavedCurrent(), c.current);
    EXPECT_EQ(run.view.Count(), static_cast<int32_t>(c.results.size()));
    EXPECT_EQ(run.view.Caption(), "View searched");
    EXPECT_NE(run.view.HeldSkipTable(), nullptr);
    EXPECT_TRUE(run.messages.At(c.current).IsMarked());
    EXPECT_EQ(run.Cells(), before);  // the box is gone; the caller redraws
  }
}

TEST(FieldFilterTest, FieldMatchesRenewsTheHitBitOnly) {
  SelectFixture run(Senders());
  const std::string sysop = FieldValue(FieldKind::From, run.messages.At(0), run.file, run.settings);
  const SkipTable table = BuildSkipTable(sysop);
  MessageEntry& other = run.messages.At(3);
  // The bits of 0x00FE are set beforehand to show that a miss clears them and leaves the mark and
  // bookmark flags alone.
  other.flags = kMarkFlag | kBookmarkFlag | 0x00FE;
  EXPECT_FALSE(FieldMatches(FieldKind::From, sysop, other, run.file, run.settings, table));
  EXPECT_EQ(other.flags, kMarkFlag | kBookmarkFlag);
  MessageEntry& same = run.messages.At(1);
  EXPECT_TRUE(FieldMatches(FieldKind::From, sysop, same, run.file, run.settings, table));
  EXPECT_EQ(same.flags, kHitFlag);
}

TEST(FieldFilterTest, EscInTheBoxAbortsAndOtherKeysAreDropped) {
  struct Case {
    PcKey waiting;
    bool entered;
  };
  for (const Case c : {Case{pc::kEsc, false}, Case{'x', true}}) {
    SelectFixture run(Senders());
    run.view.MoveTo(4);
    run.keyboard.Push(c.waiting);
    EXPECT_EQ(FilterCommand(FieldKind::From, run.Context()), c.entered);
    // Both keys are taken from the queue: Esc ends the pass and leaves the view on message 4,
    // while x is swallowed and the pass completes.
    EXPECT_EQ(run.keyboard.Remaining(), 0u);
    EXPECT_EQ(run.view.HeldSkipTable() != nullptr, c.entered);
    EXPECT_EQ(run.view.Mode(), c.entered ? ViewMode::Filtered : ViewMode::All);
    EXPECT_EQ(run.view.Current(), c.entered ? 1 : 4);
  }
}

// A file cut short under the viewer is reported when the pass ends; an
// intact one is not.
TEST(FieldFilterTest, AFileCutShortIsReportedAfterThePass) {
  for (const bool cut : {false, true}) {
    SelectFixture run(Senders());
    run.view.MoveTo(3);
    if (cut) {
      // The cut falls behind the current message 3, so its sender can still be read, while
      // messages 5 to 8 are gone.
      ASSERT_EQ(truncate(run.path.c_str(), int64_t{run.messages.At(5).startPos}), 0);
    }
    // The command still succeeds on the shortened file; only the note in the bar tells of the
    // change.
    EXPECT_TRUE(FilterCommand(FieldKind::From, run.Context()));
    const std::string note = "The file has changed :-( Press key...";
    EXPECT_EQ(run.barAtEnd.substr(0, note.size()) == note, cut) << run.barAtEnd;
  }
}

TEST(FieldFilterTest, DoesNothingInsideASelection) {
  for (FieldKind kind : {FieldKind::From, FieldKind::To, FieldKind::Subj}) {
    SelectFixture run(Senders());
    run.Select({3, 6});
    run.keyboard.Push(pc::kEsc);
    const std::vector<Cell> before = run.Cells();
    EXPECT_FALSE(FilterCommand(kind, run.Context()));
    // The Esc is still waiting, which shows that the command returned without looking at the
    // keyboard.
    EXPECT_EQ(run.keyboard.Remaining(), 1u);
    EXPECT_EQ(run.Cells(), before);
    EXPECT_EQ(run.Results(), (std::vector<int>{3, 6}));
    EXPECT_EQ(run.view.Mode(), ViewMode::Searched);
  }
}

}  // namespace
}  // namespace tamrix::testing
