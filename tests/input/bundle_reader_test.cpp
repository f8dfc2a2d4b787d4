/*
 * Checks how the packets in an archive become one run of messages, and which leading bytes mark
 * data as an archive. The reading tests build the archive in memory, and ReadArchive writes it to
 * a temporary file and hands the descriptor to ReadBundle. A failed read is kept in error, apart
 * from the damage noted in the store.
 */
#include "input/stores/bundle_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/store_fixtures.h"
#include "input/viewed_dump.h"
#include "platform/unique_fd.h"
#include "support/temp_dir.h"

namespace tamrix {
namespace {

using fixtures::StoreMessage;
using Lines = std::vector<std::string>;

struct BundleRead {
  fixtures::RenderedStore store;
  std::string error;  // when the archive could not be read
  // Stays 0 when the read fails, so only error tells a failure from an archive without packets.
  uint64_t packets = 0;
};

BundleRead ReadArchive(const std::string& bytes) {
  // Declared before fd, so the descriptor is closed before the directory object is destroyed.
  testing::TempDir dir;
  const UniqueFd fd(open(dir.Write("bundle", bytes).c_str(), O_RDONLY));
  BundleRead read;
  read.store = fixtures::Render([&](StoreRendering& out, StoreDamage& damage) {
    const Result<uint64_t> packets = ReadBundle(fd.get(), out, damage);
    if (packets) read.packets = *packets;
    if (!packets) read.error = packets.error().Message();
  });
  return read;
}

StoreMessage WithText(const std::string& text) {
  StoreMessage message;
  message.text = text;
  return message;
}

// The entry that is no packet sits between the two packets, so reading has to go on past it.
std::string TwoPacketBundle() {
  return fixtures::ZipOf({{"0001.PKT", fixtures::PacketOf({WithText("one\r"), WithText("two\r")})},
                          {"FILE_ID.DIZ", "not a packet"},
                          {"0002.PKT", fixtures::PacketOf({WithText("three\r")})}});
}

TEST(BundleReaderTest, PacketsComeInTheArchivesOrder) {
  const BundleRead read = ReadArchive(TwoPacketBundle());
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.packets, 2u);
  EXPECT_EQ(read.store.damage, "");
  ASSERT_EQ(read.store.messages.size(), 3u);
  EXPECT_EQ(read.store.messages[0].body, Lines{"one"});
  EXPECT_EQ(read.store.messages[1].body, Lines{"two"});
  EXPECT_EQ(read.store.messages[2].body, Lines{"three"});
  // The third message is the first of its own packet, yet its number continues from the packet
  // before.
  EXPECT_NE(read.store.dump.find("\x0C\xC4 #3\r\n"), std::string::npos) << "numbered on";
}

TEST(BundleReaderTest, CutBundleShowsWhatItHolds) {
  const std::string bundle = TwoPacketBundle();
  // The first match is the name in the entry's local header, as a ZIP keeps its directory at the
  // end. Cutting 120 bytes from there leaves 0001.PKT whole.
  const BundleRead read = ReadArchive(bundle.substr(0, bundle.find("0002.PKT") + 120));
  ASSERT_GE(read.store.messages.size(), 2u);
  EXPECT_EQ(read.store.messages[1].body, Lines{"two"});
  EXPECT_NE(read.store.damage, "");
}

TEST(BundleReaderTest, ArchiveWithoutPacketsHoldsNone) {
  EXPECT_EQ(ReadArchive(fixtures::ZipOf({{"README", "hello"}})).packets, 0u);
  EXPECT_NE(ReadArchive("PK\x03\x04 and then nothing of a ZIP").error, "");
}

TEST(BundleReaderTest, ArchiveIsToldByItsSignature) {
  // A tar is marked at offset 257, not at its start, so the sample needs at least 262 bytes.
  std::string tar(512, '\0');
  tar.replace(257, 5, "ustar");
  // Explicit lengths keep the zero bytes inside these literals, where a plain conversion would
  // stop at the first one.
  for (const std::string& head :
       {TwoPacketBundle(), std::string("7z\xBC\xAF\x27\x1C\0\x04", 8),
        std::string("Rar!\x1A\x07\x01\0", 8), std::string("MSCF\0\0\0\0", 8),
        std::string("\x22\x10-lh5-", 8), tar}) {
    EXPECT_TRUE(IsArchive(head)) << head.substr(0, 8);
  }
  // Near misses: a signature cut after two bytes, a wrong closing character after lh5, and no
  // bytes at all.
  for (const std::string& head : {std::string("Lead\r\n\x0C\xC4\r\nFrom:"), std::string("PK"),
                                  std::string("\x22\x10-lh5x"), std::string()}) {
    EXPECT_FALSE(IsArchive(head)) << head;
  }
}

}  // namespace
}  // namespace tamrix
