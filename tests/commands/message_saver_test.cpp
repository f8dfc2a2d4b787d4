#include "app/commands/message_saver.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "msgbase/loader.h"
#include "search/message_writer.h"
#include "search/select_fixture.h"
#include "support/file_size_limit.h"
#include "support/peak_memory.h"
#include "support/scoped_env.h"

namespace tamrix::testing {
namespace {

const std::string kWriteError = "File write error :-( Press key...";

const std::string kFirst = Message("Sysop", "All", "First", {"one", "two"});
const std::string kSecond = Message("Ivan", "Sysop", "Second", {"three"});
const std::string kLongLine = std::string(100000, 'L');
// Lines ended by a lone LF and a lone CR, and a line longer than any buffer.
const std::string kThird = std::string("\x0C\xC4\xC4\xC4 Area: TEST\r\n") +
                           "From:   Olga\r\nTo:     All\r\nSubj:   Third\n" + "Date:   x\r" +
                           kLongLine + "\r\nlast shown\r\n\r\n";
// The third message as it is saved: every line whole, each with CR LF.
const std::string kThirdSaved = std::string("\x0C\xC4\xC4\xC4 Area: TEST\r\n") +
                                "From:   Olga\r\nTo:     All\r\nSubj:   Third\r\n" +
                                "Date:   x\r\n" + kLongLine + "\r\nlast shown\r\n\r\n";

struct SaveRun : SelectFixture {
  SaveRun() : SelectFixture(Dump({kFirst, kSecond, kThird})), outputName(dir.Path("OUT.TXT")) {}

  // Runs W with the keys; the file name prompt starts from outputName.
  void Save(const std::vector<PcKey>& keys) {
    for (PcKey key : keys) keyboard.Push(key);
    SaveCommand(Context(), outputName);
  }
  std::string Output() const { return ReadFile(outputName); }
  bool ReportedError() const { return barAtEnd == PositionBar(kWriteError); }

  std::string outputName;
};

TEST(MessageSaverTest, WritesTheCurrentMessageLineByLine) {
  const std::string expected[] = {kFirst, kSecond, kThirdSaved};
  for (int32_t current = 0; current < 3; ++current) {
    SaveRun run;
    ASSERT_EQ(run.messages.Count(), 3);
    run.view.MoveTo(current);
    const std::string bar = run.Bar();
    run.Save({pc::kEnter});
    EXPECT_EQ(run.Output(), expected[current]) << "message " << current;
    EXPECT_EQ(run.keyboard.ReadsPastEnd(), 0u);  // no question, no error
    EXPECT_EQ(run.Bar(), bar);
  }
}

TEST(MessageSaverTest, MarkedOrCurrent) {
  struct Case {
    const char* name;
    std::vector<PcKey> keys;
    std::string output;
  };
  const Case cases[] = {
      {"Enter gives Marked", {pc::kEnter, pc::kEnter}, kFirst + kThirdSaved},
      {"M gives Marked", {'M', pc::kEnter}, kFirst + kThirdSaved},
      {"C gives Current", {'C', pc::kEnter}, kSecond},
      {"lower case is ignored", {'m', 'c'}, "<missing>"},
      {"Esc ends", {pc::kEsc, pc::kEnter}, "<missing>"},
      {"Esc at the name", {'M', pc::kEsc}, "<missing>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveRun run;
    run.Mark({0, 2});
    run.view.MoveTo(1);
    run.Save(c.keys);
    EXPECT_EQ(run.Output(), c.output);
    EXPECT_EQ(run.view.Current(), 1);
    EXPECT_EQ(run.view.MarkedCount(), 2);
    EXPECT_TRUE(run.messages.At(0).IsMarked() && run.messages.At(2).IsMarked());
    EXPECT_FALSE(run.ReportedError());
  }
}

TEST(MessageSaverTest, MarkedInASelectionWritesItsMarkedMessagesOnly) {
  struct Case {
    std::vector<int> selection;
    PcKey way;  // answer to the append question
    std::string output;
  };
  const Case cases[] = {
      {{0, 1, 2}, 'O', kFirst + kThirdSaved},
      {{1, 2}, 'O', kThirdSaved},
      {{1, 2}, 'A', "old\r\n" + kThirdSaved},
      {{1}, 'O', ""},  // no marked message: the file is only emptied
      {{1}, 'A', "old\r\n"},
  };
  for (const Case& c : cases) {
    SaveRun run;
    run.Mark({0, 2});
    run.Select(c.selection);
    WriteFile(run.outputName, "old\r\n");
    run.Save({'M', pc::kEnter, c.way});
    EXPECT_EQ(run.Output(), c.output) << c.selection.size() << " selected, " << char(c.way);
    EXPECT_EQ(run.view.Mode(), ViewMode::Searched);
  }
}

TEST(MessageSaverTest, AppendOverwriteAndTheOfferedName) {
  SaveRun run;
  run.Save({pc::kEnter});
  run.Save({pc::kEnter, pc::kEnter});  // Enter appends
  EXPECT_EQ(run.Output(), kFirst + kFirst);
  run.Save({pc::kEnter, 'A'});
  EXPECT_EQ(run.Output(), kFirst + kFirst + kFirst);
  run.Save({pc::kEnter, 'O'});
  EXPECT_EQ(run.Output(), kFirst);
  run.Save({pc::kEnter, 'a', 'o', pc::kEsc});  // lower case ignored, Esc ends
  EXPECT_EQ(run.Output(), kFirst);

  // A new name is kept, also when the append question is left with Esc.
  const std::string other = run.dir.Path("other.txt");
  WriteFile(other, "keep");
  for (char c : other) run.keyboard.Push(static_cast<uint8_t>(c));
  run.Save({pc::kEnter, pc::kEsc});
  EXPECT_EQ(run.outputName, other);
  EXPECT_EQ(ReadFile(other), "keep");
  run.Save({pc::kEsc});
  EXPECT_EQ(run.outputName, other);
  EXPECT_EQ(run.keyboard.ReadsPastEnd(), 0u);
}

TEST(MessageSaverTest, NamesAreTakenWholeAndTildeSlashIsTheHome) {
  for (const bool fromHome : {false, true}) {
    SaveRun run;
    const ScopedEnv home("HOME", run.dir.Path().c_str());
    // A path of 200 characters, or a name under "~/".
    const std::string folder = run.dir.Path() + "/";
    const std::string name =
        fromHome ? "saved.txt" : std::string(200 - folder.size() - 4, 'n') + ".txt";
    const std::string typed = (fromHome ? "~/" : folder) + name;
    run.keyboard.Type(typed);
    run.Save({pc::kEnter});
    EXPECT_EQ(run.outputName, typed);  // offered again as typed
    EXPECT_EQ(ReadFile(run.dir.Path(name)), kFirst) << typed;
    EXPECT_FALSE(run.ReportedError());
  }
}

TEST(MessageSaverTest, AppendingReplacesAnEndMark) {
  SaveRun run;
  WriteFile(run.outputName, "old\r\n\x1A");
  run.Save({pc::kEnter, 'A'});
  EXPECT_EQ(run.Output(), "old\r\n" + kFirst);
}

// Watches a file for being written, truncated or having its attributes
// changed.
struct WriteWatch {
  explicit WriteWatch(const std::string& path) : fd(inotify_init1(IN_NONBLOCK)) {
    if (fd >= 0) inotify_add_watch(fd, path.c_str(), IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB);
  }
  ~WriteWatch() {
    if (fd >= 0) close(fd);
  }
  bool SawWrite() const {
    char events[4096];
    return fd >= 0 && read(fd, events, sizeof events) > 0;
  }
  int fd;
};

// Each spelling of the message file's own name, for a fixture's folder.
using NameOf = std::string (*)(SaveRun&);

TEST(MessageSaverTest, TheMessageFileIsNeverAnOutput) {
  const NameOf names[] = {
      [](SaveRun& run) { return run.path; },
      [](SaveRun& run) { return run.dir.Path() + "/./dump.msg"; },
      [](SaveRun& run) {
        std::filesystem::create_directory(run.dir.Path("sub"));
        return run.dir.Path() + "/sub/../dump.msg";
      },
      [](SaveRun& run) {
        std::filesystem::create_symlink(run.path, run.dir.Path("symlink.txt"));
        return run.dir.Path("symlink.txt");
      },
      [](SaveRun& run) {
        std::filesystem::create_hard_link(run.path, run.dir.Path("hardlink.txt"));
        return run.dir.Path("hardlink.txt");
      },
  };
  for (const NameOf name : names) {
    for (PcKey way : {PcKey{'A'}, PcKey{'O'}}) {
      SaveRun run;
      const std::string original = ReadFile(run.path);
      run.outputName = name(run);
      SCOPED_TRACE(run.outputName + " " + char(way));
      const WriteWatch watch(run.path);
      run.Save({pc::kEnter, way});
      EXPECT_TRUE(run.ReportedError());
      EXPECT_EQ(run.Bar(), run.PositionBar("View All - 1 of 3 (2 left)"));
      EXPECT_FALSE(watch.SawWrite());
      EXPECT_EQ(ReadFile(run.path), original);
    }
  }
}

TEST(MessageSaverTest, FailuresAreReportedAsWriteErrors) {
  struct Case {
    const char* name;
    NameOf output;
    PcKey way;  // answer to the append question, 0 when it is not asked
  };
  const NameOf folder = [](SaveRun& run) {
    std::filesystem::create_directory(run.dir.Path("folder"));
    return run.dir.Path("folder");
  };
  const Case cases[] = {
      {"a directory, append", folder, 'A'},
      {"a directory, overwrite", folder, 'O'},
      {"a path under a regular file",
       [](SaveRun& run) {
         WriteFile(run.dir.Path("plain"), "x");
         return run.dir.Path("plain/out.txt");
       },
       0},
      {"a missing directory", [](SaveRun& run) { return run.dir.Path("none/out.txt"); }, 0},
      {"the empty name", [](SaveRun&) { return std::string(); }, 0},
      {"a FIFO without a reader",
       [](SaveRun& run) {
         mkfifo(run.dir.Path("fifo").c_str(), 0600);
         return run.dir.Path("fifo");
       },
       'O'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveRun run;
    run.outputName = c.output(run);
    run.Save(c.way != 0 ? std::vector<PcKey>{pc::kEnter, c.way} : std::vector<PcKey>{pc::kEnter});
    EXPECT_TRUE(run.ReportedError());
    EXPECT_EQ(run.keyboard.ReadsPastEnd(), 1u);  // the key waited for
    EXPECT_EQ(run.Bar(), run.PositionBar("View All - 1 of 3 (2 left)"));
  }
}

TEST(MessageSaverTest, AFullDeviceIsAWriteError) {
  for (PcKey way : {PcKey{'A'}, PcKey{'O'}}) {
    SaveRun run;
    run.outputName = run.dir.Path("full");
    if (mknod(run.outputName.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0) {
      GTEST_SKIP() << "mknod refused: " << std::strerror(errno);
    }
    run.Save({pc::kEnter, way});
    EXPECT_TRUE(run.ReportedError()) << char(way);
  }
}

// In a child, so that the limit and a SIGXFSZ that is not ignored end
// nothing but the child.
TEST(MessageSaverTest, AFileSizeLimitIsAWriteError) {
  SaveRun run;
  run.view.MoveTo(2);
  const rlim_t limit = 1000;
  EXPECT_TRUE(HoldsInChildUnderFileSizeLimit(limit, [&] {
    run.Save({pc::kEnter});
    return run.ReportedError();
  }));
  EXPECT_EQ(ReadFile(run.outputName), kThirdSaved.substr(0, limit));
}

TEST(MessageSaverTest, LinesAroundThePieceSizeKeepTheirBytes) {
  // Lines one byte short of a piece, a piece, a byte more and several
  // pieces, each ended by CR LF, a lone CR and a lone LF: saved whole, with
  // CR LF.
  std::string body;
  std::string saved;
  char fill = 'a';
  for (const size_t length : {kPieceBytes - 1, kPieceBytes, kPieceBytes + 1, 3 * kPieceBytes + 7}) {
    for (const char* end : {"\r\n", "\r", "\n"}) {
      const std::string line(length, fill++);
      body += line + end;
      saved += line + "\r\n";
    }
  }
  const std::string header = kFirst.substr(0, kFirst.find("one"));
  SelectFixture run(Dump({header + body + "\r\n", kSecond}));
  const std::string output = run.dir.Path("OUT.TXT");
  std::string name = output;
  run.keyboard.Push(pc::kEnter);
  SaveCommand(run.Context(), name);
  EXPECT_EQ(ReadFile(output), header + saved + "\r\n");
}

TEST(MessageSaverTest, AFileThatShrankIsAWriteErrorAndSavesAgainOnceRestored) {
  const size_t second = Dump({kFirst}).size() - 2;  // where the second message starts
  // Cut inside the second message, in front of its last line, and before it.
  for (const size_t cut : {second + 40, second + kSecond.size() - 2, size_t{3}}) {
    SCOPED_TRACE(cut);
    SaveRun run;
    run.view.MoveTo(1);
    const std::string dump = ReadFile(run.path);
    ASSERT_EQ(dump.find(kSecond), second);
    run.file.Seek(0);
    run.file.ReadLine();  // the file's bytes buffered, as showing a message leaves them
    ASSERT_EQ(truncate(run.path.c_str(), static_cast<off_t>(cut)), 0);
    run.Save({pc::kEnter});
    EXPECT_TRUE(run.ReportedError());
    EXPECT_EQ(run.Output().find("\r\n\r\n\r\n"), std::string::npos)
        << "no empty lines for the text";
    WriteFile(run.path, dump);  // the same bytes again
    run.Save({pc::kEnter, 'O'});
    EXPECT_EQ(run.Output(), kSecond);
    EXPECT_EQ(run.keyboard.ReadsPastEnd(), 1u);  // only the key after the error
  }
}

TEST(MessageSaverTest, AHugeLineIsSavedInBoundedMemory) {
  // A message whose text is one line of 300 MB (zero bytes of a sparse file).
  TempDir dir;
  const std::string path =
      dir.Write("dump.msg", "Lead line\r\n" + kFirst.substr(0, kFirst.find("one")) + "X");
  const off_t lineEnd = 300ll << 20;
  ASSERT_EQ(truncate(path.c_str(), lineEnd), 0);
  std::ofstream(path, std::ios::in | std::ios::out | std::ios::ate) << "\r\nlast\r\n\r\n";
  MessageFile file;
  ASSERT_TRUE(file.Open(path));
  Settings settings;
  MessageList messages;
  LoadMessages(file, settings, messages, [] { return false; });
  ASSERT_EQ(messages.Count(), 1);

  const uint64_t before = PeakMemory();
  OutputFile output;
  const std::string saved = dir.Path("OUT.TXT");
  const FileIdentity dump[] = {file.Identity()};
  ASSERT_TRUE(output.Open(saved, OpenMode::Overwrite, dump));
  EXPECT_TRUE(WriteMessage(messages.At(0), settings.headerLines, file, output));
  EXPECT_TRUE(output.Close());
  EXPECT_LT(PeakMemory() - before, 16u << 20);

  const std::string head = "Lead line\r\n";
  EXPECT_EQ(std::filesystem::file_size(saved),
            static_cast<uintmax_t>(lineEnd) - head.size() + std::string("\r\nlast\r\n").size());
  std::ifstream in(saved, std::ios::binary);
  in.seekg(-12, std::ios::end);
  std::string tail(12, '\0');
  in.read(tail.data(), 12);
  EXPECT_EQ(tail, std::string(4, '\0') + "\r\nlast\r\n");
}

}  // namespace
}  // namespace tamrix::testing
