// Saving under faults: a disk that fills part-way, a file-size limit, a
// read-only target and a device that is always full. Each save must report
// "File write error :-( Press key..." on the status bar, take one key and
// let the program go on; the message file stays byte-identical and an
// Append keeps what the output file held before.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <functional>

#include "app/headless_viewer.h"
#include "platform/scripted_keyboard.h"
#include "support/temp_dir.h"

namespace tamrix::robustness {
namespace {

constexpr std::string_view kWriteError = "File write error :-( Press key...";

// Three messages of about 21 KB each.
std::string Dump() {
  std::string dump = "Lead\r\n";
  for (int m = 0; m < 3; ++m) {
    dump += "\x0C\xC4\xC4\r\nFrom:   Sysop\r\nTo:     All\r\nSubj:   Part " + std::to_string(m) +
            "\r\nDate\r\n";
    for (int line = 0; line < 300; ++line) {
      dump += "Line " + std::to_string(line) + std::string(60, '.') + "\r\n";
    }
  }
  return dump;
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fclose(out);
}

// Records the status bar of the screen it watches whenever a key is read.
class RecordingKeyboard : public ScriptedKeyboard {
 public:
  void Watch(const Screen& screen) { screen_ = &screen; }
  bool Showed(std::string_view text) const { return statusRows_.find(text) != std::string::npos; }

 protected:
  PcKey NextKey() override {
    if (screen_ != nullptr) statusRows_ += screen_->RowText(screen_->Rows()) + "\n";
    return ScriptedKeyboard::NextKey();
  }

 private:
  const Screen* screen_ = nullptr;
  std::string statusRows_;
};

struct SaveRun {
  bool reported = false;  // the write error was on the status bar
  int32_t current = -1;
  int32_t markedCount = -1;
  bool dumpUnchanged = false;
};

// In folder: saves the current message under name (W, the name, Enter, the
// answer to the question whether to append), then Space, Right and Esc.
// Space only answers the error; had there been none it would mark the
// message. The fault is in force only while the keys are played.
SaveRun Save(
    const std::string& folder, const std::string& name, std::string_view answer,
    const std::function<void()>& fault = [] {}, const std::function<void()>& mend = [] {}) {
  testing::InDirectory here(folder);
  const std::string dump = Dump();
  WriteBytes("faults.msg", dump);
  RecordingKeyboard keyboard;
  HeadlessViewer headless(keyboard, 80, 25, [] { return uint64_t{1000}; });
  keyboard.Watch(headless.screen);
  SaveRun run;
  if (!headless.Open("faults.msg")) return run;
  headless.Start();
  Viewer& viewer = headless.viewer();
  keyboard.Push('W');
  keyboard.Type(name);
  keyboard.Push(pc::kEnter);
  keyboard.Type(answer);
  for (PcKey key : {pc::kSpace, pc::kRight, pc::kEsc}) keyboard.Push(key);
  fault();
  viewer.BrowseLoop();
  mend();
  run.reported = keyboard.Showed(kWriteError);
  run.current = viewer.view().Current();
  run.markedCount = viewer.view().MarkedCount();
  headless.session->End();
  run.dumpUnchanged = testing::ReadFile("faults.msg") == dump;
  return run;
}

void ExpectReportedAndGoneOn(const SaveRun& run) {
  EXPECT_TRUE(run.reported) << "no write error on the status bar";
  EXPECT_EQ(run.markedCount, 0) << "the key after the save was not taken by the error";
  EXPECT_EQ(run.current, 1) << "the program did not go on after the error";
  EXPECT_TRUE(run.dumpUnchanged) << "the message file changed";
}

class SaveFaults : public ::testing::Test {
 protected:
  // A 64 KB tmpfs at disk_, in a private mount namespace of this process;
  // false where mounting is not allowed.
  bool MountSmallDisk() {
    std::filesystem::create_directory(disk_);
    mounted_ = unshare(CLONE_NEWNS) == 0 &&
               mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=64k") == 0;
    return mounted_;
  }
  void TearDown() override {
    if (mounted_) umount2(disk_.c_str(), MNT_DETACH);
  }

  testing::TempDir scratch_;
  const std::string disk_ = scratch_.Path() + "/disk";
  const std::string prefix_ = std::string(50 << 10, 'P') + "\r\n";
  bool mounted_ = false;
};

TEST_F(SaveFaults, DiskFullPartWayThroughAnAppend) {
  if (!MountSmallDisk()) GTEST_SKIP() << "tmpfs cannot be mounted here; see FullDevice";
  WriteBytes(disk_ + "/OUT.TXT", prefix_);
  ExpectReportedAndGoneOn(Save(scratch_.Path(), "disk/OUT.TXT", "A"));
  const std::string output = testing::ReadFile(disk_ + "/OUT.TXT");
  EXPECT_TRUE(output.starts_with(prefix_));
  EXPECT_GT(output.size(), prefix_.size()) << "the disk was full before the save began";
}

TEST_F(SaveFaults, DiskFullPartWayThroughANewFile) {
  if (!MountSmallDisk()) GTEST_SKIP() << "tmpfs cannot be mounted here; see FullDevice";
  WriteBytes(disk_ + "/filler", prefix_);
  ExpectReportedAndGoneOn(Save(scratch_.Path(), "disk/NEW.TXT", ""));
  EXPECT_TRUE(std::filesystem::exists(disk_ + "/NEW.TXT"));
}

TEST_F(SaveFaults, ReadOnlyTarget) {
  if (!MountSmallDisk()) GTEST_SKIP() << "tmpfs cannot be mounted here";
  WriteBytes(disk_ + "/OUT.TXT", "kept\r\n");
  ASSERT_EQ(mount("tmpfs", disk_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
  ExpectReportedAndGoneOn(Save(scratch_.Path(), "disk/OUT.TXT", "A"));
  EXPECT_EQ(testing::ReadFile(disk_ + "/OUT.TXT"), "kept\r\n");
}

TEST_F(SaveFaults, FileSizeLimit) {
  WriteBytes(scratch_.Path() + "/OUT.TXT", "kept\r\n");
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limited = saved;
  limited.rlim_cur = 16 << 10;
  ExpectReportedAndGoneOn(Save(
      scratch_.Path(), "OUT.TXT", "A", [&] { setrlimit(RLIMIT_FSIZE, &limited); },
      [&] { setrlimit(RLIMIT_FSIZE, &saved); }));
  const std::string output = testing::ReadFile(scratch_.Path() + "/OUT.TXT");
  EXPECT_TRUE(output.starts_with("kept\r\n"));
  EXPECT_EQ(output.size(), size_t{16 << 10}) << "the limit did not stop the save";
}

// A device on which every write fails with "no space", as a disk that is full.
TEST_F(SaveFaults, FullDevice) {
  const std::string device = scratch_.Path() + "/full";
  const bool made = mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
  ExpectReportedAndGoneOn(Save(scratch_.Path(), made ? "full" : "/dev/full", "O"));
}

}  // namespace
}  // namespace tamrix::robustness
