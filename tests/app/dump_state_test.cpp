/*
 * Exercises the keeping of a reader's place in a dump, using real files in temporary folders. A
 * test typically writes a dump, saves SomeState() for it and loads it again, through the same
 * StateStore or a new one on the same folder, which stands for a later run because the two share
 * only what is on disk. Helpers alter the dump or the state file between those steps, and the
 * state file is found by listing its folder, so no test depends on its name. A state that no
 * longer fits is passed over silently, while a damaged file or a refusing folder must leave a
 * note.
 */
#include "app/dump_state.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/dump_state_text.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace tamrix {
namespace {

// A dump of about 200 KB, so that its first and last 64 KB are apart.
std::string Dump() {
  std::string dump = "lead\r\n";
  // The size is tested before each append, so the dump ends in a whole message at 204800 bytes or
  // slightly more. Poking at 200 * 1024 - 10 therefore always hits an existing byte near the end.
  for (int i = 0; dump.size() < 200 * 1024; ++i) {
    dump += "\x0C\xC4 " + std::to_string(i) + "\r\nFrom:   A\r\nTo:     B\r\nSubj:   S\r\nbody\r\n";
  }
  return dump;
}

// The numbers lie within 1 to messageCount, with a mark on the last message, and the runs ascend
// with gaps between them, as ParseState demands. The damaged-file cases search the saved text for
// these values, for example "marks 2-3 7 20", so a change here must be made there too.
DumpState SomeState() {
  DumpState state;
  state.messageCount = 20;
  state.shown = 5;
  state.marks = {{2, 3}, {7, 7}, {20, 20}};
  state.bookmark = 4;
  state.highestShown = 9;
  return state;
}

// A folder that cannot be opened gives an empty list, just like an empty folder. The order is
// whatever readdir yields, so compare only the size or a list of one name.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  return names;
}

// The one state file of a store's folder.
std::string StateFile(const StateStore& store) {
  const std::vector<std::string> names = Names(store.Folder());
  // EXPECT, since the ASSERT macros return without a value and so cannot stand in a function that
  // returns a string.
  EXPECT_EQ(names.size(), 1u);
  return names.empty() ? "" : store.Folder() + "/" + names[0];
}

// Sets a file's modification time to seconds since 1970.
void SetModified(const std::string& path, time_t seconds) {
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Overwrites one byte at offset, keeping the size and the modification time.
void Poke(const std::string& path, off_t offset) {
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  const int fd = open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  // The dump text contains no '#', so the write changes the byte wherever it lands.
  ASSERT_EQ(pwrite(fd, "#", 1, offset), 1);
  close(fd);
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(DumpStateTest, AnUnchangedDumpGetsItsStateBackUnderAnyName) {
  testing::TempDir dir;
  // The dump gets a folder of its own, so that the listing at the end can show that nothing was
  // written beside it.
  ASSERT_EQ(mkdir(dir.Path("echo").c_str(), 0700), 0);
  const std::string dump = dir.Write("echo/area.msg", Dump());
  ASSERT_EQ(symlink(dump.c_str(), dir.Path("link.msg").c_str()), 0);
  StateStore store(dir.Path("home/state/tamrix"));
  EXPECT_FALSE(store.Load(dump)) << "nothing kept yet";
  store.Save(dump, SomeState());
  EXPECT_EQ(store.Load(dump), SomeState());
  // A new store has nothing in memory, so this state comes from the disk, and the symlink must
  // lead to the same identity as the dump's own path.
  EXPECT_EQ(StateStore(store.Folder()).Load(dir.Path("link.msg")), SomeState()) << "a later run";
  EXPECT_TRUE(store.Notes().empty());

  struct stat status {};
  ASSERT_EQ(stat(store.Folder().c_str(), &status), 0);
  // The mask drops the file type bits. Only the owner may enter the folder or read the state.
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(StateFile(store).c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(Names(dir.Path("echo")), std::vector<std::string>{"area.msg"});
}

TEST(DumpStateTest, APathOfAnyBytesStaysOnItsLine) {
  KeptState kept;
  kept.identity.path = "/echo\\x41\n\r\x7F/\xC0.msg";
  // The top bit is set, so the value would not fit a signed 64-bit number.
  kept.identity.checksum = 0xFEDCBA9876543210;
  kept.state = SomeState();
  const std::string text = FormatState(kept);
  // A backslash is doubled and control bytes become \x with two lower-case hex digits, while 0xC0
  // stays as it is. The four characters \x41 in the name are thus written \\x41 and do not come
  // back as the letter A. A raw line feed would end the path line early.
  EXPECT_NE(text.find("path /echo\\\\x41\\x0a\\x0d\\x7f/\xC0.msg\n"), std::string::npos) << text;
  const Result<KeptState> parsed = ParseState(text);
  ASSERT_TRUE(parsed) << parsed.error().Message();
  EXPECT_EQ(parsed->identity, kept.identity);
  EXPECT_EQ(parsed->state, kept.state);
}

TEST(DumpStateTest, UnreadMessagesLieBeyondTheHighestShown) {
  DumpState state;
  // A fresh state counts as nothing shown, so a single message is unread already, but an empty
  // dump has none.
  EXPECT_TRUE(HasUnread(state, 1));
  EXPECT_FALSE(HasUnread(state, 0));
  state.highestShown = 20;
  EXPECT_FALSE(HasUnread(state, 20));
  EXPECT_TRUE(HasUnread(state, 21));
}

TEST(DumpStateTest, AChangedDumpHasNoState) {
  struct Case {
    const char* name;
    std::function<void(const std::string& dump)> change;
  };
  const Case cases[] = {
      {"the size", [](const std::string& dump) {
         struct stat status {};
         ASSERT_EQ(stat(dump.c_str(), &status), 0);
         ASSERT_EQ(truncate(dump.c_str(), status.st_size - 1), 0);
         // Truncating moves the modification time; putting the old one back leaves the size as the
         // difference to be noticed.
         SetModified(dump, 1700000000);
       }},
      {"the modification time", [](const std::string& dump) { SetModified(dump, 1700000100); }},
      {"a byte in the last 64 KB", [](const std::string& dump) { Poke(dump, 200 * 1024 - 10); }},
      {"a byte in the first 64 KB", [](const std::string& dump) { Poke(dump, 10); }},
      {"the inode (a copy put in its place)", [](const std::string& dump) {
         const std::string copy = dump + ".copy";
         // With -p the copy keeps the modification time, and its size and bytes are equal too. It
         // exists beside the dump until the rename, so its inode must be another one.
         ASSERT_EQ(std::system(("cp -p '" + dump + "' '" + copy + "'").c_str()), 0);
         ASSERT_EQ(rename(copy.c_str(), dump.c_str()), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    const std::string dump = dir.Write("area.msg", Dump());
    // A fixed time in whole seconds can be restored exactly by a case, or missed by 100 seconds.
    SetModified(dump, 1700000000);
    StateStore store(dir.Path("state"));
    store.Load(dump);
    store.Save(dump, SomeState());
    // Without this check the refusals below would prove nothing, as a state that was never kept
    // fails to load as well.
    ASSERT_TRUE(StateStore(store.Folder()).Load(dump)) << "unchanged";
    c.change(dump);
    // This store has already seen the dump, so it must look at the file again and not answer from
    // what it remembers.
    EXPECT_FALSE(store.Load(dump)) << "in the same run";
    EXPECT_FALSE(StateStore(store.Folder()).Load(dump)) << "in a later run";
    EXPECT_TRUE(store.Notes().empty());
  }
}

TEST(DumpStateTest, ADumpChangedWhileViewedIsKeptAsItWasOpened) {
  testing::TempDir dir;
  const std::string dump = dir.Write("area.msg", Dump());
  StateStore store(dir.Path("state"));
  // Load settles the identity of the dump as opened, and the later Save files the state under it.
  // Had Save taken the identity afresh after the poke, which turns the "A" at offset 20 into "#",
  // the last load would find a state.
  store.Load(dump);
  Poke(dump, 20);
  store.Save(dump, SomeState());
  EXPECT_FALSE(StateStore(store.Folder()).Load(dump));
}

TEST(DumpStateTest, ADamagedStateFileIsIgnoredWithANote) {
  testing::TempDir dir;
  const std::string dump = dir.Write("area.msg", Dump());
  StateStore first(dir.Path("state"));
  first.Save(dump, SomeState());
  const std::string file = StateFile(first);
  const std::string good = testing::ReadFile(file);
  // Changes the first occurrence only. A search text that is missing fails the test, because the
  // unchanged state would otherwise pass for a damaged one.
  const auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  struct Case {
    const char* name;
    std::string text;
  };
  // Together these hold the format to one spelling per state. With 20 messages, 0 and 21 are the
  // nearest wrong numbers. The runs 2-3 and 4 touch and would have to be 2-4, and a single message
  // is written 7, not 7-7. 4294967296 is 2^32, the first count too large for 32 bits. The binary
  // case passes its length of 18, as its leading zero byte would end a C string at once.
  const Case cases[] = {
      {"empty", ""},
      {"another version", replaced("tamrix state 1", "tamrix state 2")},
      {"no line end at the end", good.substr(0, good.size() - 1)},
      {"a line missing", replaced("bookmark 4\n", "")},
      {"a line more", good + "extra 1\n"},
      {"lines swapped", replaced("shown 5\nhighest 9", "highest 9\nshown 5")},
      {"the message shown 0", replaced("shown 5", "shown 0")},
      {"the message shown beyond the count", replaced("shown 5", "shown 21")},
      {"the highest beyond the count", replaced("highest 9", "highest 21")},
      {"the bookmark beyond the count", replaced("bookmark 4", "bookmark 21")},
      {"a mark beyond the count", replaced("marks 2-3 7 20", "marks 2-3 7 21")},
      {"marks descending", replaced("marks 2-3 7 20", "marks 7 2-3 20")},
      {"runs that touch", replaced("marks 2-3 7", "marks 2-3 4 7")},
      {"a reversed run", replaced("2-3", "3-2")},
      {"a run of one written as a range", replaced(" 7 ", " 7-7 ")},
      {"a leading zero", replaced("shown 5", "shown 05")},
      {"a sign", replaced("shown 5", "shown +5")},
      {"two spaces", replaced("shown 5", "shown  5")},
      {"a number beyond 64 bits", replaced("inode ", "inode 99999999999999999999")},
      {"a count beyond 32 bits", replaced("messages 20", "messages 4294967296")},
      {"a checksum not in hex", replaced("checksum ", "checksum zz")},
      {"a relative path", replaced("path /", "path ")},
      {"a path with an unknown escape", replaced("path /", "path /\\q")},
      {"a path with an escape of a printable byte", replaced("path /", "path /\\x41")},
      {"CR LF line ends", replaced("\nsize", "\r\nsize")},
      {"binary bytes", std::string("\x00\xFF\x0Ctamrix state 1\n", 18)},
      {"larger than any state", good + std::string(kStateTextCap, '1')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(c.text.data(), 1, c.text.size(), out);
    std::fclose(out);
    // A new store per case starts without notes, so exactly one must come from this file.
    StateStore store(first.Folder());
    EXPECT_FALSE(store.Load(dump));
    ASSERT_EQ(store.Notes().size(), 1u);
    EXPECT_NE(store.Notes()[0].find("area.msg"), std::string::npos) << store.Notes()[0];
  }
  // The same state again, once more as it was written.
  std::FILE* out = std::fopen(file.c_str(), "wb");
  std::fwrite(good.data(), 1, good.size(), out);
  std::fclose(out);
  // Loading works again with the good text, so the refusals above were due to the text and not to
  // the dump.
  EXPECT_EQ(StateStore(first.Folder()).Load(dump), SomeState());
}

TEST(DumpStateTest, AStateFileThatCannotBeReadIsIgnoredWithANote) {
  testing::TempDir dir;
  const std::string dump = dir.Write("area.msg", Dump());
  StateStore store(dir.Path("state"));
  store.Save(dump, SomeState());
  const std::string file = StateFile(store);
  ASSERT_EQ(unlink(file.c_str()), 0);
  // A directory in the file's place cannot be read as a file even by root, whom missing permission
  // bits would not stop.
  ASSERT_EQ(mkdir(file.c_str(), 0700), 0);
  EXPECT_FALSE(store.Load(dump));
  ASSERT_EQ(store.Notes().size(), 1u);
  EXPECT_NE(store.Notes()[0].find("was not read"), std::string::npos) << store.Notes()[0];
}

// A folder that refuses new files: below a regular file, which stops even
// root, and (for any other user) one without write permission.
TEST(DumpStateTest, AStateFolderThatCannotBeWrittenLeavesOneNote) {
  testing::TempDir dir;
  const std::string dump = dir.Write("area.msg", Dump());
  dir.Write("file", "");
  ASSERT_EQ(mkdir(dir.Path("locked").c_str(), 0500), 0);
  std::vector<std::string> folders = {dir.Path("file/tamrix")};
  if (geteuid() != 0) folders.push_back(dir.Path("locked/tamrix"));
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    StateStore store(folder);
    store.Save(dump, SomeState());
    // The second failure must not add a second note, and the load after it must not hand back the
    // state from memory.
    store.Save(dump, SomeState());
    EXPECT_FALSE(store.Load(dump));
    ASSERT_EQ(store.Notes().size(), 1u);
    EXPECT_NE(store.Notes()[0].find("was not kept"), std::string::npos) << store.Notes()[0];
  }
}

TEST(DumpStateTest, StandardInputAndPipesHaveNoState) {
  testing::TempDir dir;
  const std::string pipe = dir.Path("pipe.msg");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  StateStore store(dir.Path("state"));
  // Opening a FIFO that has no writer normally blocks, so the store has to recognise the pipe
  // before it tries to read it.
  for (const std::string& name : {std::string("-"), pipe}) {
    store.Save(name, SomeState());
    EXPECT_FALSE(store.Load(name));
  }
  EXPECT_TRUE(Names(dir.Path("state")).empty());
  EXPECT_TRUE(store.Notes().empty());
}

TEST(DumpStateTest, TheStoreIsFoundInTheEnvironmentOrTurnedOff) {
  testing::ScopedEnv home("HOME", "/home/reader");
  {
    testing::ScopedEnv xdg("XDG_STATE_HOME", "/var/state");
    EXPECT_EQ(StateStore::FromEnvironment(false).Folder(), "/var/state/tamrix");
    EXPECT_FALSE(StateStore::FromEnvironment(true).Enabled());
  }
  // Unset, empty and relative values all fall back to the folder below HOME. The cast gives the
  // list one element type, which a bare nullptr would prevent.
  for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative"}) {
    testing::ScopedEnv unset("XDG_STATE_HOME", xdg);
    EXPECT_EQ(StateStore::FromEnvironment(false).Folder(), "/home/reader/.local/state/tamrix");
  }
  testing::TempDir dir;
  const std::string dump = dir.Write("area.msg", Dump());
  // Points into the temporary folder, so that a store that wrote although turned off would be
  // caught by the listing below.
  testing::ScopedEnv xdg("XDG_STATE_HOME", dir.Path("state").c_str());
  StateStore off = StateStore::FromEnvironment(true);
  off.Save(dump, SomeState());
  EXPECT_FALSE(off.Load(dump));
  EXPECT_TRUE(Names(dir.Path()).size() == 1u) << "no state folder made";
}

// Two programs leave the same dump again and again while a third reads its
// state: every read finds one whole state, and the last writer's stays.
TEST(DumpStateTest, TwoProgramsLeavingOneDumpLeaveOneWholeState) {
  testing::TempDir dir;
  const std::string dump = dir.Write("area.msg", Dump());
  DumpState many = SomeState();
  many.messageCount = 30000;
  many.marks.clear();
  // Gives 10000 runs, 1-2, 4-5 and so on up to 29998-29999, each one message apart so that they do
  // not touch. This text is far longer than the other writer's, so a mixture of the two would
  // show.
  for (int64_t n = 1; n < many.messageCount; n += 3) many.marks.push_back({n, n + 1});
  const DumpState few = SomeState();
  const std::string folder = dir.Path("state");
  const auto leave = [&](const DumpState& state) {
    const pid_t pid = fork();
    if (pid == 0) {
      StateStore store(folder);
      for (int i = 0; i < 100; ++i) store.Save(dump, state);
      // The exit status carries the result, since a failed check in the child would not reach the
      // parent's test. _exit also skips the exit handlers and buffered output copied from the
      // parent.
      _exit(store.Notes().empty() ? 0 : 1);
    }
    return pid;
  };
  const pid_t writers[] = {leave(many), leave(few)};
  ASSERT_GT(writers[0], 0);
  ASSERT_GT(writers[1], 0);
  int running = 2;
  int status = 0;
  while (running > 0) {
    StateStore reader(folder);
    // No state is acceptable here, as neither writer may have saved yet; a partial one would leave
    // a note.
    if (const std::optional<DumpState> state = reader.Load(dump)) {
      EXPECT_TRUE(*state == many || *state == few);
    }
    // The message is built only when the check fails, so an empty list is never indexed.
    EXPECT_TRUE(reader.Notes().empty()) << reader.Notes()[0];
    // Leaves without having reaped both writers; the blocking wait after the loop does that, so
    // that neither still writes when the folder goes away.
    if (reader.Notes().size() > 0) break;
    while (running > 0 && waitpid(-1, &status, WNOHANG) > 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      --running;
    }
  }
  while (running > 0 && waitpid(-1, &status, 0) > 0) --running;
  const std::optional<DumpState> last = StateStore(folder).Load(dump);
  ASSERT_TRUE(last);
  EXPECT_TRUE(*last == many || *last == few);
  EXPECT_EQ(Names(folder).size(), 1u) << "no new file left behind";
}

// The threads of one run (counting areas, say) load and keep states of
// their dumps through one store at once.
TEST(DumpStateTest, ThreadsShareOneStore) {
  testing::TempDir dir;
  StateStore store(dir.Path("state"));
  std::vector<std::string> dumps;
  // The dumps have equal bytes, so their states must be kept apart by something other than
  // content.
  for (int i = 0; i < 4; ++i) dumps.push_back(dir.Write("area" + std::to_string(i) + ".msg", Dump()));
  dumps.push_back(dumps[0]);  // two threads on one dump too
  std::vector<std::thread> threads;
  for (size_t t = 0; t < dumps.size(); ++t) {
    // t is copied because the loop goes on changing it; the rest is shared by reference and
    // outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      DumpState state = SomeState();
      // Threads 0 and 4 share dumps[0], and both get 0 % 4 + 1 = 1, so the result does not depend
      // on which saves last.
      state.shown = static_cast<int64_t>(t % 4) + 1;
      for (int i = 0; i < 30; ++i) {
        store.Load(dumps[t]);
        store.Save(dumps[t], state);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_TRUE(store.Notes().empty());
  for (size_t t = 0; t < 4; ++t) {
    const std::optional<DumpState> kept = StateStore(store.Folder()).Load(dumps[t]);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->shown, static_cast<int64_t>(t) + 1);
  }
  EXPECT_EQ(Names(store.Folder()).size(), 4u);
}

}  // namespace
}  // namespace tamrix
