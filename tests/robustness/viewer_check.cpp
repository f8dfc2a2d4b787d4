#include "robustness/viewer_check.h"

#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>

#include "app/headless_viewer.h"
#include "app/screen_fit.h"
#include "support/temp_dir.h"

namespace tamrix::robustness {
namespace {

// Reads after the keys ran out before the viewer counts as hanging.
constexpr size_t kReadsToEnd = 500;
// Saved files beyond this size are deleted (a storm may save a huge message often).
constexpr uintmax_t kMaxSavedFile = 8u << 20;

std::string ViewFailure(const ViewState& view) {
  const int messages = view.Messages().Count();
  const bool all = view.Mode() == ViewMode::All;
  if (all == (view.Results() != nullptr)) return "viewMode and results disagree";
  const int expectedCount = all ? messages : static_cast<int>(view.Results()->size());
  if (view.Count() != expectedCount) {
    return "count " + std::to_string(view.Count()) + ", expected " + std::to_string(expectedCount);
  }
  if (view.Current() < 0 || view.Current() >= view.Count()) {
    return "current " + std::to_string(view.Current()) + " outside 0.." +
           std::to_string(view.Count() - 1);
  }
  if (view.Caption() != (all ? kCaptionAll : kCaptionSearched)) return "caption " + std::string(view.Caption());
  if (view.Bookmark() < -1 || view.Bookmark() >= messages) {
    return "bookmark " + std::to_string(view.Bookmark()) + " is no position";
  }
  if (!all) {
    int previous = -1;
    for (const ResultItem& item : *view.Results()) {
      if (item.number <= previous || item.number >= messages) return "results out of order";
      previous = item.number;
    }
  }
  int marked = 0;
  for (int i = 0; i < messages; ++i) marked += view.Messages().At(i).IsMarked() ? 1 : 0;
  if (marked != view.MarkedCount()) {
    return "markedCount " + std::to_string(view.MarkedCount()) + ", marked " + std::to_string(marked);
  }
  return {};
}

std::string ThreadFailure(const MessageList& messages) {
  for (int i = 0; i < messages.Count(); ++i) {
    const MessageEntry& entry = messages.At(i);
    const int next = entry.nextInThread;
    const int prev = entry.prevInThread;
    if (next != -1 &&
        (next <= i || next >= messages.Count() || messages.At(next).prevInThread != i)) {
      return "message " + std::to_string(i) + " has a broken next link";
    }
    if (prev != -1 && (prev >= i || prev < 0 || messages.At(prev).nextInThread != i)) {
      return "message " + std::to_string(i) + " has a broken previous link";
    }
  }
  return {};
}

std::string ScreenFailure(const Screen& screen) {
  if (!screen.CursorVisible()) return {};
  const int row = screen.CursorRow();
  const int col = screen.CursorColumn();
  if (row >= 1 && row <= screen.Rows() && col >= 1 && col <= screen.Columns()) return {};
  return "the cursor is off the screen at row " + std::to_string(row) + ", column " +
         std::to_string(col);
}

std::string ClearedFailure(const Screen& screen) {
  if (!screen.CursorVisible()) return "the cursor is hidden after the exit";
  for (int row = 1; row <= screen.Rows(); ++row) {
    for (int col = 1; col <= screen.Columns(); ++col) {
      if (!(screen.At(row, col) == Cell{})) return "the screen is not cleared after the exit";
    }
  }
  return {};
}

void DeleteLargeFiles(const std::filesystem::path& folder, const std::filesystem::path& keep) {
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
    if (item.path() != keep && item.is_regular_file(error) &&
        item.file_size(error) > kMaxSavedFile) {
      std::filesystem::remove(item.path(), error);
    }
  }
}

// Draws keys from the source on demand, checking the state before each read.
class CheckedKeyboard : public ScriptedKeyboard {
 public:
  CheckedKeyboard(const KeySource& source, std::function<void()> check)
      : source_(source), check_(std::move(check)) {}

  // Keys flow only while live: the progress boxes of loading and linking
  // would read (and drop) keys typed ahead.
  void SetLive(bool live) { live_ = live; }
  bool Done() const { return done_ && Exhausted(); }
  size_t Reads() const { return reads_; }
  // True once the viewer went on reading after the keys ran out.
  bool Hanging() const { return hanging_; }
  // The last keys read, in hex, for failure reports.
  std::string RecentKeys() const {
    std::string out;
    for (PcKey key : recent_) {
      char hex[8];
      std::snprintf(hex, sizeof(hex), " %04X", key);
      out += hex;
    }
    return out;
  }

 protected:
  PcKey NextKey() override {
    ++reads_;
    check_();
    Refill();
    if (Done() && ReadsPastEnd() > kReadsToEnd) {
      if (ReadsPastEnd() > 2 * kReadsToEnd) {  // not even Alt-X ends it
        std::fprintf(stderr, "the viewer does not end; the keys before:%s\n", RecentKeys().c_str());
        abort();
      }
      hanging_ = true;
      return pc::kAltX;
    }
    const PcKey key = ScriptedKeyboard::NextKey();
    recent_.push_back(key);
    if (recent_.size() > 40) recent_.pop_front();
    return key;
  }
  bool KeyAvailable() override {
    Refill();
    return live_ && ScriptedKeyboard::KeyAvailable();
  }

 private:
  // Keeps two keys queued, so that a resize is never the last key queued
  // (the scripted keyboard takes the key after it at once).
  void Refill() {
    while (live_ && !done_ && Remaining() < 2) done_ = !source_(*this);
  }

  const KeySource& source_;
  std::function<void()> check_;
  bool live_ = false;
  bool done_ = false;
  bool hanging_ = false;
  size_t reads_ = 0;
  std::deque<PcKey> recent_;
};

class Run {
 public:
  explicit Run(const ViewerCase& run, const KeySource& keys)
      : case_(run),
        keyboard_(keys, [this] { Check(); }),
        headless_(keyboard_, run.columns, run.rows, [] { return uint64_t{654321}; }),
        screen_(headless_.screen) {}

  std::string Play() {
    const std::string before = testing::ReadFile(case_.dumpPath);
    const std::filesystem::path dump = std::filesystem::absolute(case_.dumpPath);
    testing::InDirectory here(dump.parent_path().string());
    folder_ = dump.parent_path();
    dump_ = dump;
    if (!Start()) return failure_;
    Note(ThreadFailure(headless_.viewer().view().Messages()));
    while (true) {
      keyboard_.SetLive(true);
      headless_.viewer().BrowseLoop();
      keyboard_.SetLive(false);
      const ViewState& view = headless_.viewer().view();
      if (view.Mode() != ViewMode::All || view.Results()) Note("a selection outlived the loop");
      if (keyboard_.Done() || !failure_.empty()) break;
      // Alt-X while the screen was too small left no layout to browse in.
      if (!ScreenTooSmall(screen_.Columns(), screen_.Rows(), case_.settings).empty() && !Start()) {
        break;
      }
    }
    if (keyboard_.Hanging()) Note("the viewer did not end on Esc after the keys ran out");
    headless_.session.reset();
    Note(ClearedFailure(screen_));
    if (testing::ReadFile(case_.dumpPath) != before) Note("the message file changed");
    return failure_;
  }

 private:
  // A new session at the case's size, the dump opened as the program opens
  // it (named CP866), loaded and linked; false when there is nothing to
  // browse. A dump that cannot be made ready (a compressed stream with
  // nothing in it) ends the run as it ends the program, which is no failure.
  bool Start() {
    started_ = false;
    const std::string name = dump_.filename().string();
    if (!headless_.Open(name, case_.settings, CodePage::Cp866)) {
      Note("cannot open " + name);
      return false;
    }
    screen_.Resize(case_.columns, case_.rows);
    switch (headless_.Start()) {
      case Session::Started::Ready:
        started_ = true;
        return true;
      case Session::Started::Aborted:
        Note("loading was aborted without a key");
        return false;
      case Session::Started::Failed:
        return false;
    }
    return false;
  }

  void Check() {
    if (!failure_.empty() || !started_) return;
    Note(ViewFailure(headless_.viewer().view()));
    Note(ScreenFailure(screen_));
    if (keyboard_.Reads() % 256 == 0) DeleteLargeFiles(folder_, dump_);
    // Once the keys are used up, Esc must end the run; on a screen too small
    // for the layout the viewer waits for a larger one, so give it back.
    if (keyboard_.Done() && !resizedBack_ &&
        !ScreenTooSmall(screen_.Columns(), screen_.Rows(), case_.settings).empty()) {
      resizedBack_ = true;
      keyboard_.PushResize(case_.columns, case_.rows);
      keyboard_.Push(pc::kEsc);
    }
  }

  void Note(const std::string& failure) {
    if (failure_.empty() && !failure.empty()) {
      failure_ = failure + " (at key read " + std::to_string(keyboard_.Reads()) +
                 "; the keys before:" + keyboard_.RecentKeys() + ")";
    }
  }

  const ViewerCase& case_;
  CheckedKeyboard keyboard_;
  HeadlessViewer headless_;
  Screen& screen_;
  bool started_ = false;  // a viewer is there to check
  std::filesystem::path folder_;
  std::filesystem::path dump_;
  std::string failure_;
  bool resizedBack_ = false;
};

}  // namespace

std::string CheckViewer(const ViewerCase& run, const KeySource& keys) {
  if (!ScreenTooSmall(run.columns, run.rows, run.settings).empty()) return {};
  return Run(run, keys).Play();
}

}  // namespace tamrix::robustness
