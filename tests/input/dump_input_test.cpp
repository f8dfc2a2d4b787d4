#include "input/dump_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>

#include "letters_in_cp1251.h"
#include "input/code_page_detector.h"
#include "input/compress.h"
#include "input/store_fixtures.h"
#include "platform/text_converter.h"
#include "support/file_size_limit.h"
#include "support/prepared_image.h"
#include "support/temp_dir.h"

namespace tamrix {
namespace {

using fixtures::Compress;
using testing::TempDir;

const std::string kDumpUtf8 =
    "Lead\r\n\x0C\xE2\x94\x80\xE2\x94\x80\r\nFrom:   Андрей\r\nTo:     Всем\r\nSubj:   Модем\r\n"
    "\r\nВчера вечером я наконец настроил новый модем и дозвонился с первого раза.\r\n"
    "Скорость держится хорошо, и почта приходит за несколько минут — пишите!\r\n";

std::string In(CodePage page) {
  TextConverter converter;
  EXPECT_TRUE(converter.Open("UTF-8", std::string(CodePageName(page))));
  return converter.ConvertWhole(kDumpUtf8);
}

struct Prepared {
  std::optional<DumpInput::Outcome> outcome;  // none when it failed
  std::string bytes;  // the CP866 dump to view
  bool copied;
  CodePage page;
  Compression compression;
  std::string damage;
  std::string error;
  std::vector<int64_t> kept;  // the lines whose separator was kept
};

Prepared Prepare(const std::string& name, std::optional<CodePage> charset = std::nullopt,
                 const AbortPoll& poll = {}) {
  DumpInput input;
  Prepared p{std::nullopt, "", false, CodePage::Cp866, Compression::None, "", "", {}};
  if (const Result<void> opened = input.Open(name, charset); !opened) {
    p.error = opened.error().Message();
    return p;
  }
  const Result<DumpInput::Outcome> outcome = input.Prepare(poll);
  if (outcome) p.outcome = *outcome;
  else p.error = outcome.error().Message();
  p.copied = input.Copied();
  p.page = input.codePage();
  p.compression = input.compression();
  p.kept = input.keptSeparators().lines;
  if (p.outcome == DumpInput::Outcome::Ready) {
    PreparedDump prepared = input.TakePrepared();
    p.damage = prepared.damage;
    p.bytes = testing::ReadPreparedImage(prepared);
  }
  return p;
}

TEST(DumpInputTest, RegularCp866FileIsReadInPlace) {
  TempDir dir;
  const std::string path = dir.Write("dump.msg", In(CodePage::Cp866));
  DumpInput input;
  ASSERT_TRUE(input.Open(path));
  ASSERT_EQ(*input.Prepare({}), DumpInput::Outcome::Ready);
  EXPECT_FALSE(input.Copied());
  const int fd = input.TakePrepared().descriptor.Release();
  struct stat viewed {};
  struct stat named {};
  ASSERT_EQ(fstat(fd, &viewed), 0);
  ASSERT_EQ(stat(path.c_str(), &named), 0);
  EXPECT_EQ(viewed.st_ino, named.st_ino);
  EXPECT_EQ(input.origin().inode, named.st_ino);
  close(fd);
}

// The same dump in every page and every compression comes out as the same
// CP866 bytes (the em dash, which CP866 lacks, as the replacement).
TEST(DumpInputTest, EveryPageAndCompressionGivesTheSameDump) {
  TempDir dir;
  const std::string cp866 = In(CodePage::Cp866);
  ASSERT_NE(cp866.find("\xAC\xA8\xAD\xE3\xE2 ? \xAF\xA8\xE8"), std::string::npos);
  // CP1251 has no box drawing: its separator came out as "??" already.
  std::string inCp1251 = cp866;
  inCp1251.replace(inCp1251.find("\xC4\xC4"), 2, "??");
  for (const CodePage page : {CodePage::Cp866, CodePage::Cp1251, CodePage::Koi8r, CodePage::Utf8}) {
    for (const Compression format : {Compression::None, Compression::Gzip, Compression::Xz,
                                     Compression::Bzip2, Compression::Zstd, Compression::Lz4}) {
      SCOPED_TRACE(std::string(CodePageName(page)) + " " + std::string(CompressionName(format)));
      const std::string plain = In(page);
      const std::string bytes = format == Compression::None ? plain : Compress(plain, format);
      const Prepared p = Prepare(dir.Write("dump", bytes));
      ASSERT_EQ(p.outcome, DumpInput::Outcome::Ready) << p.error;
      EXPECT_EQ(p.page, page);
      EXPECT_EQ(p.compression, format);
      EXPECT_EQ(p.copied, page != CodePage::Cp866 || format != Compression::None);
      EXPECT_EQ(p.bytes, page == CodePage::Cp1251 ? inCp1251 : cp866);
      EXPECT_EQ(p.damage, "");
    }
  }
}

// ASCII lines of exactly size bytes, ended by CR LF.
std::string AsciiLines(size_t size) {
  std::string lines;
  while (lines.size() < size) lines += "the quick brown fox jumps over the lazy dog\r\n";
  lines.resize(size);
  lines.replace(size - 2, 2, "\r\n");
  return lines;
}

// Only the first CodePageDetector::kMaxSample bytes tell the page, read
// from the file or from a copy in memory (a decompressed one).
TEST(DumpInputTest, ThePageIsToldByTheSampleAlone) {
  TempDir dir;
  const std::string text = In(CodePage::Cp1251);
  const struct {
    size_t asciiBefore;
    CodePage page;
  } cases[] = {
      {0, CodePage::Cp1251},
      {CodePageDetector::kMaxSample - text.size(), CodePage::Cp1251},  // ends the sample
      {CodePageDetector::kMaxSample, CodePage::Cp866},                 // just past it
  };
  for (const auto& c : cases) {
    const std::string plain = (c.asciiBefore > 0 ? AsciiLines(c.asciiBefore) : "") + text;
    for (const Compression format : {Compression::None, Compression::Gzip}) {
      SCOPED_TRACE(std::to_string(c.asciiBefore) + " " + std::string(CompressionName(format)));
      const std::string bytes = format == Compression::None ? plain : Compress(plain, format);
      const Prepared p = Prepare(dir.Write("dump", bytes));
      ASSERT_EQ(p.outcome, DumpInput::Outcome::Ready) << p.error;
      EXPECT_EQ(p.page, c.page);
    }
  }
}

// A CP1251 dump whose letters alone were converted keeps CP866's '─' after
// the form feed: the separator stays, its line's second '─' reads as 'Д'.
TEST(DumpInputTest, Cp1251WithCp866Separators) {
  TempDir dir;
  const std::string cp866 = In(CodePage::Cp866);
  const std::string dump = fixtures::LettersInCp1251(cp866);
  const size_t separator = cp866.find("\x0C\xC4\xC4");
  ASSERT_EQ(dump.substr(separator, 3), cp866.substr(separator, 3));
  std::string image = cp866;
  image[separator + 2] = '\x84';
  for (const bool gzip : {false, true}) {
    for (const std::optional<CodePage> charset : {std::optional<CodePage>(), {CodePage::Cp1251}}) {
      SCOPED_TRACE(std::string(gzip ? "gzip" : "plain") + (charset ? " named" : " detected"));
      const Prepared p = Prepare(dir.Write("dump", gzip ? Compress(dump, Compression::Gzip) : dump),
                                 charset);
      ASSERT_EQ(p.outcome, DumpInput::Outcome::Ready) << p.error;
      EXPECT_EQ(p.page, CodePage::Cp1251);
      EXPECT_EQ(p.bytes, image);
      EXPECT_EQ(p.kept, std::vector<int64_t>{int64_t(separator)});
    }
  }
  // Another separator in the settings: the form feed and '─' are text.
  DumpInput other;
  ASSERT_TRUE(other.Open(dir.Write("dump", dump), CodePage::Cp1251, "\f=== "));
  ASSERT_EQ(*other.Prepare({}), DumpInput::Outcome::Ready);
  EXPECT_TRUE(other.keptSeparators().lines.empty());
}

TEST(DumpInputTest, NamedCharsetOverridesDetection) {
  TempDir dir;
  const std::string path = dir.Write("dump", In(CodePage::Utf8));
  const Prepared asCp866 = Prepare(path, CodePage::Cp866);
  EXPECT_FALSE(asCp866.copied);
  EXPECT_EQ(asCp866.bytes, In(CodePage::Utf8));
  const Prepared asKoi8 = Prepare(dir.Write("dump", In(CodePage::Koi8r)), CodePage::Koi8r);
  EXPECT_EQ(asKoi8.bytes, In(CodePage::Cp866));
  // A UTF-8 byte-order mark is no part of the text.
  EXPECT_EQ(Prepare(dir.Write("bom", "\xEF\xBB\xBF" + In(CodePage::Utf8))).bytes, In(CodePage::Cp866));
}

TEST(DumpInputTest, DamagedStreams) {
  TempDir dir;
  std::string big;
  std::mt19937 random(3);  // text that compresses little, so that the cut leaves whole blocks
  while (big.size() < 3000000) big += In(CodePage::Cp866) + std::to_string(random()) + "\r\n";
  const std::string gz = Compress(big, Compression::Gzip);
  const Prepared cut = Prepare(dir.Write("cut.gz", gz.substr(0, gz.size() / 2)));
  ASSERT_EQ(cut.outcome, DumpInput::Outcome::Ready) << cut.error;
  EXPECT_NE(cut.damage, "");
  EXPECT_FALSE(cut.bytes.empty());
  EXPECT_EQ(cut.bytes, big.substr(0, cut.bytes.size()));
  // A small dump cut short: the text before the cut is shown all the same.
  const std::string small = Compress(In(CodePage::Cp866), Compression::Gzip);
  const Prepared smallCut = Prepare(dir.Write("small.gz", small.substr(0, small.size() * 3 / 4)));
  ASSERT_EQ(smallCut.outcome, DumpInput::Outcome::Ready) << smallCut.error;
  EXPECT_NE(smallCut.damage.find("cut short"), std::string::npos) << smallCut.damage;
  EXPECT_FALSE(smallCut.bytes.empty());
  EXPECT_EQ(smallCut.bytes, In(CodePage::Cp866).substr(0, smallCut.bytes.size()));

  const Prepared fake = Prepare(dir.Write("fake.xz", std::string("\xFD" "7zXZ\0", 6) + "garbage"));
  EXPECT_EQ(fake.outcome, std::nullopt);
  EXPECT_NE(fake.error.find("xz"), std::string::npos) << fake.error;

  const Prepared nul = Prepare(dir.Write("nul", std::string(100000, '\0')));
  EXPECT_EQ(nul.outcome, DumpInput::Outcome::Ready);
  EXPECT_FALSE(nul.copied);
}

// Every format alike: a stream of nothing opens as an empty dump, and junk
// after a whole stream is no damage.
TEST(DumpInputTest, EmptyAndTrailedStreamsOpenAlike) {
  TempDir dir;
  const std::string dump = In(CodePage::Cp866);
  for (const Compression format : {Compression::Gzip, Compression::Bzip2, Compression::Xz,
                                   Compression::Zstd, Compression::Lz4}) {
    SCOPED_TRACE(std::string(CompressionName(format)));
    const Prepared empty = Prepare(dir.Write("empty", Compress("", format)));
    ASSERT_EQ(empty.outcome, DumpInput::Outcome::Ready) << empty.error;
    EXPECT_EQ(empty.bytes, "");
    const Prepared trailed = Prepare(dir.Write("trailed", Compress(dump, format) + "junk\r\n"));
    ASSERT_EQ(trailed.outcome, DumpInput::Outcome::Ready) << trailed.error;
    EXPECT_EQ(trailed.damage, "");
    EXPECT_EQ(trailed.bytes, dump);
  }
}

TEST(DumpInputTest, StreamsAreReadToTheirEnd) {
  TempDir dir;
  const std::string gz = Compress(In(CodePage::Utf8), Compression::Gzip);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::thread writer([&] {
    for (size_t i = 0; i < gz.size(); i += 7) {
      EXPECT_GT(write(fds[1], gz.data() + i, std::min<size_t>(7, gz.size() - i)), 0);
    }
    close(fds[1]);
  });
  const Prepared p = Prepare("/dev/fd/" + std::to_string(fds[0]));
  writer.join();
  close(fds[0]);
  ASSERT_EQ(p.outcome, DumpInput::Outcome::Ready) << p.error;
  EXPECT_TRUE(p.copied);
  EXPECT_EQ(p.compression, Compression::Gzip);
  EXPECT_EQ(p.bytes, In(CodePage::Cp866));
}

// A pipe that holds bytes, its writer gone: the name of its reading end,
// which closes with the object.
class FilledPipe {
 public:
  explicit FilledPipe(const std::string& bytes) {
    EXPECT_EQ(pipe(fds_), 0);
    EXPECT_GE(fcntl(fds_[1], F_SETPIPE_SZ, static_cast<int>(bytes.size())),
              static_cast<int>(bytes.size()));
    EXPECT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fds_[1]);
  }
  ~FilledPipe() { close(fds_[0]); }
  FilledPipe(const FilledPipe&) = delete;
  FilledPipe& operator=(const FilledPipe&) = delete;
  std::string Name() const { return "/dev/fd/" + std::to_string(fds_[0]); }

 private:
  int fds_[2] = {-1, -1};
};

// A copy that meets the file-size limit (ulimit -f) fails with the reason;
// the dump itself, under the limit, is read as before.
TEST(DumpInputTest, ACopyPastTheFileSizeLimitFailsWithItsReason) {
  TempDir dir;
  std::string dump;
  while (dump.size() < 3000000) dump += In(CodePage::Cp866);
  const std::string gz = dir.Write("big.gz", Compress(dump, Compression::Gzip));
  const FilledPipe piped(dump.substr(0, 1 << 20));
  const testing::FileSizeLimit limit(500000);
  for (const std::string& name : {gz, piped.Name()}) {
    SCOPED_TRACE(name);
    const Prepared p = Prepare(name);
    EXPECT_EQ(p.outcome, std::nullopt);
    EXPECT_EQ(p.error, "cannot write the temporary file: File too large");
  }
  EXPECT_EQ(Prepare(dir.Write("small.gz", Compress(In(CodePage::Cp866), Compression::Gzip))).bytes,
            In(CodePage::Cp866));
}

// Every copy is held to the limit: the stream, the decompressed and the
// converted dump, each past its limit, stop with the reason; under it they
// are read as before.
TEST(DumpInputTest, ACopyPastItsLimitStopsWithTheReason) {
  TempDir dir;
  std::string dump;
  while (dump.size() < 300000) dump += In(CodePage::Utf8);
  const std::string gz = dir.Write("dump.gz", Compress(dump, Compression::Gzip));
  const std::string utf8 = dir.Write("dump.txt", dump);
  const FilledPipe piped(dump);
  for (const std::string& name : {gz, utf8, std::string("/dev/zero"), piped.Name()}) {
    SCOPED_TRACE(name);
    DumpInput input(CopyLimit(100000));
    ASSERT_TRUE(input.Open(name));
    const Result<DumpInput::Outcome> outcome = input.Prepare({});
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().Message(), "the temporary copy would pass its limit of 97 KB");
    EXPECT_LE(input.ImageBytes(), 100000u);
  }
  DumpInput roomy(CopyLimit(dump.size()));
  ASSERT_TRUE(roomy.Open(gz));
  EXPECT_TRUE(roomy.Prepare({}));
}

// The poll can read how much of the copy has arrived: it grows piece by
// piece up to the whole copy.
TEST(DumpInputTest, ThePollSeesTheCopyGrow) {
  TempDir dir;
  std::string dump;
  while (dump.size() < 3000000) dump += In(CodePage::Cp866);
  DumpInput input;
  ASSERT_TRUE(input.Open(dir.Write("dump.gz", Compress(dump, Compression::Gzip))));
  std::vector<uint64_t> seen;
  const Result<DumpInput::Outcome> outcome = input.Prepare([&] {
    seen.push_back(input.ImageBytes());
    return false;
  });
  ASSERT_TRUE(outcome);
  ASSERT_GT(seen.size(), 2u);
  EXPECT_GT(seen.front(), 0u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), dump.size());
  EXPECT_EQ(input.ImageBytes(), dump.size());
}

// A FIFO that no one writes to keeps polling until the poll gives up.
TEST(DumpInputTest, FifoWithoutWriterPollsUntilAborted) {
  TempDir dir;
  const std::string fifo = dir.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int polls = 0;
  const Prepared p = Prepare(fifo, std::nullopt, [&] { return ++polls == 20; });
  EXPECT_EQ(p.outcome, DumpInput::Outcome::Aborted);
  EXPECT_EQ(polls, 20);
}

// A name that stands for a message store gives Tamrix's rendering of it,
// the store's bytes as they are, whatever page is named.
TEST(DumpInputTest, StoreIsRenderedInItsOwnBytes) {
  TempDir dir;
  fixtures::StoreMessage message;
  message.text = "\x8F\xE0\xA8\xA2\xA5\xE2\r";  // CP866 letters
  const std::string path = dir.Write("AREA.SQD", fixtures::SquishOf({message}).sqd);
  struct stat named {};
  ASSERT_EQ(stat(path.c_str(), &named), 0);
  for (const std::optional<CodePage> charset :
       {std::optional<CodePage>(), std::optional(CodePage::Cp1251)}) {
    DumpInput input;
    ASSERT_TRUE(input.Open(dir.Path("area"), charset));
    EXPECT_TRUE(input.RendersStore());
    ASSERT_EQ(*input.Prepare({}), DumpInput::Outcome::Ready);
    EXPECT_TRUE(input.Copied());
    PreparedDump prepared = input.TakePrepared();
    EXPECT_EQ(prepared.codePage, CodePage::Cp866);
    EXPECT_EQ(prepared.origin, (FileIdentity{named.st_dev, named.st_ino}));
    EXPECT_EQ(prepared.damage, "");
    const std::string image = testing::ReadPreparedImage(prepared);
    EXPECT_EQ(image.substr(0, image.find('\r')), "Squish base AREA.SQD");
    EXPECT_NE(image.find("\r\n\x8F\xE0\xA8\xA2\xA5\xE2\r\r\n"), std::string::npos);
  }
  DumpInput dump;
  ASSERT_TRUE(dump.Open(dir.Write("dump.msg", In(CodePage::Cp866))));
  EXPECT_FALSE(dump.RendersStore());
}

TEST(DumpInputTest, NamesThatCannotBeOpened) {
  TempDir dir;
  EXPECT_NE(Prepare(dir.Path("missing")).error, "");
  EXPECT_NE(Prepare(dir.Path()).error, "");
}

}  // namespace
}  // namespace tamrix
