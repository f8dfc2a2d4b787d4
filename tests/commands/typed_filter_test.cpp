/*
 * Runs the typed filter command against five sample messages with a scripted keyboard. The cases
 * check which messages are selected, where the view lands and what the bar shows. Every run builds
 * its own SelectFixture, so no selection or leftover key carries over. Keys have to be queued
 * before the command is called, because it takes its input from that script.
 */
#include "app/commands/typed_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp866.h"
#include "search/select_fixture.h"

namespace tamrix::testing {
namespace {

// The one-line body of each message is its index, the number used in the expected result lists.
// Inserting or reordering messages therefore shifts those lists.
std::string Senders() {
  return Dump({
      Message("Sysop", "All", "Re: Re: Meeting", {"0"}),
      Message("Ivan Pakhomov", "Sysop", "Meeting notes", {"1"}),
      Message("  pakhomov", "Olga", "re:meeting", {"2"}),
      Message(Utf8ToCp866("Иван Пахомов"), "ivan", "Notes", {"3"}),
      Message("Olga", "IVAN", "The meeting", {"4"}),
  });
}

TEST(TypedFilterTest, SelectsEveryFieldHoldingTheTypedTextFolded) {
  struct Case {
    FieldKind kind;
    int32_t current;
    std::string typed;  // "" keeps the field value the prompt starts with
    std::vector<int> results;
    // A position within results, not a message index: with message 2 shown and results {1, 2}, the
    // value 1 means message 2.
    int32_t newCurrent;  // the first hit at or after the message shown
  };
  // clang-format off
  const Case cases[] = {
      {FieldKind::From, 0, "PAKH", {1, 2}, 0},
      {FieldKind::From, 2, "pakhomov", {1, 2}, 1},
      {FieldKind::From, 4, "pakhomov", {1, 2}, 1},          // none after it: the last
      {FieldKind::From, 0, Utf8ToCp866("пахом"), {3}, 0},   // Cyrillic folded too
      {FieldKind::From, 1, "", {1}, 0},                     // the value offered: "IVAN PAKHOMOV"
      {FieldKind::To, 0, "ivan", {3, 4}, 0},
      {FieldKind::Subj, 0, "", {0, 1, 2, 4}, 0},            // "MEETING", its Re: dropped
      {FieldKind::Subj, 0, "Re: re:MEETING N", {1}, 0},     // the typed Re: dropped as well
      {FieldKind::Subj, 3, "notes", {1, 3}, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(static_cast<int>(c.kind)) + " typed \"" +
                 Cp866ToUtf8(c.typed) + "\" on " + std::to_string(c.current));
    SelectFixture run(Senders());
    run.view.MoveTo(c.current);
    // Taken after MoveTo, so the later comparison is with the bar as the command finds it.
    const std::string bar = run.Bar();
    // Typed text takes the place of the value offered: PAKH typed on message 0 finds messages 1
    // and 2, which would fail if it were appended to that sender's name.
    run.keyboard.Type(c.typed);
    run.keyboard.Push(pc::kEnter);
    EXPECT_TRUE(TypedFilterCommand(c.kind, run.Context()));
    EXPECT_EQ(run.view.Mode(), ViewMode::Filtered);
    EXPECT_EQ(run.Results(), c.results);
    EXPECT_EQ(run.view.Current(), c.newCurrent);
    EXPECT_EQ(run.Bar(), bar) << "the bar is restored";
  }
}

TEST(TypedFilterTest, NoMatchAsksWhetherToTryAgain) {
  // The script stops at the question, so barAtEnd holds the bar as it stood when the keys ran out.
  SelectFixture asked(Senders());
  asked.keyboard.Type("nobody");
  asked.keyboard.Push(pc::kEnter);
  TypedFilterCommand(FieldKind::From, asked.Context());
  EXPECT_EQ(asked.barAtEnd.substr(0, 32), "Not found :-( Once again ? (Y/n)");

  SelectFixture run(Senders());
  run.keyboard.Type("nobody");
  run.keyboard.Push(pc::kEnter);
  run.keyboard.Type("n");
  const std::string bar = run.Bar();
  EXPECT_FALSE(TypedFilterCommand(FieldKind::From, run.Context()));
  EXPECT_TRUE(run.view.InFullView());
  EXPECT_EQ(run.view.HeldSkipTable(), nullptr);
  EXPECT_EQ(run.Bar(), bar);

  // Yes: the prompt again, with the text typed.
  SelectFixture again(Senders());
  again.keyboard.Type("nobody");
  again.keyboard.Push(pc::kEnter);
  again.keyboard.Push(pc::kEnter);  // "Once again": yes
  // Six presses, one for each letter of "nobody", empty the reopened prompt before the new text.
  for (int i = 0; i < 6; ++i) again.keyboard.Push(pc::kBackspace);
  again.keyboard.Type("olga");
  again.keyboard.Push(pc::kEnter);
  EXPECT_TRUE(TypedFilterCommand(FieldKind::From, again.Context()));
  // Message 2 is addressed to Olga but not sent by her, so filtering on From leaves it out.
  EXPECT_EQ(again.Results(), std::vector<int>{4});
}

TEST(TypedFilterTest, EscAnEmptyFieldOrASelectionChangeNothing) {
  SelectFixture escaped(Senders());
  escaped.keyboard.Type("ivan");
  escaped.keyboard.Push(pc::kEsc);
  EXPECT_FALSE(TypedFilterCommand(FieldKind::From, escaped.Context()));
  EXPECT_TRUE(escaped.view.InFullView());

  SelectFixture empty(Senders());
  // Blanks alone count as an empty field, and the full view stays.
  empty.keyboard.Type("   ");
  empty.keyboard.Push(pc::kEnter);
  EXPECT_FALSE(TypedFilterCommand(FieldKind::To, empty.Context()));
  EXPECT_TRUE(empty.view.InFullView());

  SelectFixture selected(Senders());
  // In the full view "olga" would match message 4; inside a selection the old results must
  // survive.
  selected.Select({1, 2});
  selected.keyboard.Type("olga");
  selected.keyboard.Push(pc::kEnter);
  EXPECT_FALSE(TypedFilterCommand(FieldKind::From, selected.Context()));
  EXPECT_EQ(selected.Results(), (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace tamrix::testing
