/*
 * Checks that FindStore tells a message store by its content, reaches a base from a bare name or a
 * companion file whatever the letter case, and accepts a folder of N.MSG files. Each test writes
 * fixture bytes into its own TempDir, then compares the kind, paths, file name and area that come
 * back. Nothing is rendered here.
 */
#include "input/stores/store_detector.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "input/store_fixtures.h"
#include "support/temp_dir.h"

namespace tamrix {
namespace {

using testing::TempDir;

// A text dump with a lead line and one message. Under names such as dump.pkt it must still not be
// taken for a store.
const std::string kDump =
    "Lead\r\n\x0C\xC4\r\nFrom:   Sysop\r\nTo:     All\r\nSubj:   Hi\r\n\r\nText\r\n";

TEST(StoreDetectorTest, KindIsToldByTheContent) {
  TempDir dir;
  const fixtures::JamBase jam = fixtures::JamOf({{}});
  struct Case {
    const char* file;
    std::string bytes;
    std::optional<StoreKind> kind;
  };
  // Names and contents disagree here: a packet is called mail.dat, while dump.pkt holds no packet.
  // The bundle's PacketOf({}) has no messages, just the 58-byte header and the end mark.
  const std::vector<Case> cases = {
      {"mail.dat", fixtures::PacketOf({{}}), StoreKind::Packet},
      {"bundle.su0", fixtures::ZipOf({{"1.PKT", fixtures::PacketOf({})}}), StoreKind::Bundle},
      {"base", fixtures::SquishOf({{}}).sqd, StoreKind::Squish},
      {"echo.jhr", jam.jhr, StoreKind::Jam},
      {"dump.pkt", kDump, std::nullopt},
      {"dump.sqd", kDump, std::nullopt},
      {"empty.jhr", "", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<FoundStore> found = FindStore(dir.Write(c.file, c.bytes));
    // Must be an ASSERT: c.kind is dereferenced below whenever a store was found, so both have to
    // agree on presence first.
    ASSERT_EQ(found.has_value(), c.kind.has_value()) << c.file;
    if (!found) continue;
    EXPECT_EQ(found->kind, *c.kind) << c.file;
    EXPECT_EQ(found->path, dir.Path(c.file));
    EXPECT_EQ(found->fileName, c.file);
  }
  EXPECT_FALSE(FindStore("-"));
  EXPECT_FALSE(FindStore(dir.Path("missing")));
  EXPECT_FALSE(FindStore(dir.Path())) << "a folder without N.MSG files";
}

TEST(StoreDetectorTest, BaseNameFindsItsFilesInAnyCase) {
  TempDir dir;
  const fixtures::JamBase jam = fixtures::JamOf({{}});
  dir.Write("RU.MODEM.JHR", jam.jhr);
  dir.Write("ru.modem.Jdt", jam.jdt);
  dir.Write("Echo.SQD", fixtures::SquishOf({{}}).sqd);
  dir.Write("plain.sqd", kDump);

  const std::optional<FoundStore> jamBase = FindStore(dir.Path("ru.modem"));
  ASSERT_TRUE(jamBase);
  EXPECT_EQ(jamBase->kind, StoreKind::Jam);
  EXPECT_EQ(jamBase->path, dir.Path("RU.MODEM.JHR"));
  EXPECT_EQ(jamBase->textPath, dir.Path("ru.modem.Jdt"));
  // The caller asked for ru.modem; the area takes its letter case from the .JHR file on disk.
  EXPECT_EQ(jamBase->area, "RU.MODEM");

  const std::optional<FoundStore> squish = FindStore(dir.Path("ECHO"));
  ASSERT_TRUE(squish);
  EXPECT_EQ(squish->kind, StoreKind::Squish);
  EXPECT_EQ(squish->path, dir.Path("Echo.SQD"));
  EXPECT_EQ(squish->area, "Echo");

  EXPECT_FALSE(FindStore(dir.Path("plain"))) << "a .sqd that is no Squish base";
  const std::optional<FoundStore> byTexts = FindStore(dir.Path("ru.modem.Jdt"));
  ASSERT_TRUE(byTexts) << "a base's other file stands for the base";
  EXPECT_EQ(byTexts->path, dir.Path("RU.MODEM.JHR"));
  // From here one base name has both a JAM and a Squish file, so the order of preference shows.
  dir.Write("RU.MODEM.sqd", fixtures::SquishOf({{}}).sqd);
  ASSERT_TRUE(FindStore(dir.Path("ru.modem")));
  EXPECT_EQ(FindStore(dir.Path("ru.modem"))->kind, StoreKind::Jam) << "a JAM base first";
  // The index is empty, so only its name can lead to RU.MODEM.sqd, and that outweighs the
  // preference for JAM.
  const std::optional<FoundStore> byIndex = FindStore(dir.Write("RU.MODEM.SQI", ""));
  ASSERT_TRUE(byIndex);
  EXPECT_EQ(byIndex->kind, StoreKind::Squish) << "the index's base";
  dir.Write("other.jdx", "index records");
  EXPECT_FALSE(FindStore(dir.Path("other.jdx"))) << "no base beside it";
  const std::optional<FoundStore> named = FindStore(dir.Path("Echo.SQD"));
  ASSERT_TRUE(named);
  EXPECT_EQ(named->area, "Echo");
}

TEST(StoreDetectorTest, FolderOfMessagesIsAStore) {
  TempDir dir;
  mkdir(dir.Path("netmail").c_str(), 0755);
  dir.Write("netmail/1.MSG", fixtures::StoredMessageOf({}));
  const std::optional<FoundStore> found = FindStore(dir.Path("netmail/"));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->kind, StoreKind::MessageFolder);
  // With a trailing slash the last path component is empty, and the whole path as given is
  // expected instead.
  EXPECT_EQ(found->fileName, dir.Path("netmail/"));
  EXPECT_EQ(FindStore(dir.Path("netmail"))->fileName, "netmail");
}

}  // namespace
}  // namespace tamrix
