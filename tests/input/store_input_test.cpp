/*
 * Runs whole stores from files on disk through FindStore and RenderStore, and checks the outcome
 * together with the dump produced. The tests keep apart three endings: damage, which is noted
 * while the rest is shown; an abort, which is still a successful result; and failure, which
 * returns an error.
 */
#include "input/stores/store_input.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "input/store_fixtures.h"
#include "input/viewed_dump.h"
#include "support/temp_dir.h"

namespace tamrix {
namespace {

using testing::TempDir;

struct Rendering {
  Result<RenderedStore> outcome;
  std::string dump;
};

// Turns a store that wasn't found into an error of its own, so that tests can pass FindStore's
// result straight in. The dump keeps whatever was written before an abort or a failure.
Rendering RenderFound(const std::optional<FoundStore>& store, const AbortPoll& poll = {}) {
  if (!store) return {Error{"no store found"}, ""};
  std::string dump;
  Result<RenderedStore> outcome = RenderStore(
      *store,
      [&dump](std::string_view piece) -> Result<void> {
        // The dump may arrive in several pieces, so each is appended.
        dump += piece;
        return {};
      },
      poll);
  return {std::move(outcome), dump};
}

TEST(StoreInputTest, StoreIsRenderedAfterALeadLineNamingIt) {
  TempDir dir;
  fixtures::StoreMessage message;
  message.text = "Hello\r";
  const fixtures::JamBase jam = fixtures::JamOf({message, message});
  dir.Write("ECHO.JHR", jam.jhr);
  dir.Write("ECHO.JDT", jam.jdt);
  const Rendering rendering = RenderFound(FindStore(dir.Path("echo")));
  ASSERT_TRUE(rendering.outcome) << rendering.outcome.error().Message();
  EXPECT_FALSE(rendering.outcome->aborted);
  EXPECT_EQ(rendering.outcome->damage, "");
  // The base was asked for as "echo", but the lead line gives the name as it stands on disk.
  EXPECT_EQ(rendering.dump.substr(0, rendering.dump.find('\r')), "JAM base ECHO.JHR");
  const std::vector<fixtures::ViewedMessage> viewed = fixtures::ViewDump(rendering.dump);
  ASSERT_EQ(viewed.size(), 2u);
  EXPECT_EQ(viewed[1].body, std::vector<std::string>{"Hello"});
}

TEST(StoreInputTest, DamageIsSaidAndTheRestShown) {
  TempDir dir;
  // Only the headers are on disk, so both messages still appear, without their texts.
  dir.Write("ECHO.JHR", fixtures::JamOf({{}, {}}).jhr);  // no .jdt
  const Rendering rendering = RenderFound(FindStore(dir.Path("ECHO")));
  ASSERT_TRUE(rendering.outcome);
  EXPECT_EQ(rendering.outcome->damage, "the base has no text file (.jdt); the texts are not shown");
  EXPECT_EQ(fixtures::ViewDump(rendering.dump).size(), 2u);
}

TEST(StoreInputTest, AbortAndFailuresEndTheRendering) {
  TempDir dir;
  // Enough messages that some are left when the poll answers true the second time; with fewer the
  // rendering could end by itself first.
  const std::vector<fixtures::StoreMessage> many(3 * StoreRendering::kPollEvery);
  const std::optional<FoundStore> squish =
      FindStore(dir.Write("AREA.SQD", fixtures::SquishOf(many).sqd));
  int polls = 0;
  const Rendering aborted = RenderFound(squish, [&polls] { return ++polls == 2; });
  ASSERT_TRUE(aborted.outcome);
  EXPECT_TRUE(aborted.outcome->aborted);

  const Rendering noPacket =
      RenderFound(FindStore(dir.Write("x.zip", fixtures::ZipOf({{"README", "hi"}}))));
  ASSERT_FALSE(noPacket.outcome);
  // This error comes from RenderStore: had FindStore refused the archive, RenderFound would have
  // said "no store found".
  EXPECT_EQ(noPacket.outcome.error().Message(), "the archive holds no packet");

  // A store that was found but whose file is gone by the time it is rendered.
  FoundStore gone = *squish;
  gone.path = dir.Path("gone.sqd");
  const Rendering missing = RenderFound(gone);
  ASSERT_FALSE(missing.outcome);
  EXPECT_EQ(missing.outcome.error().Message(),
            "cannot open " + gone.path + ": No such file or directory");

  // Called directly, because the sink in RenderFound accepts every piece. The sink's error code
  // must reach the caller unchanged.
  const Result<RenderedStore> full = RenderStore(*squish,
                                                 [](std::string_view) -> Result<void> {
                                                   return Error{"disk full", ENOSPC};
                                                 },
                                                 {});
  ASSERT_FALSE(full);
  EXPECT_EQ(full.error().code, ENOSPC);
}

}  // namespace
}  // namespace tamrix
