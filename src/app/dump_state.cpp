/*
 * Carries the user's place in a dump from one run to the next. StateOfView turns a view into plain
 * numbers and RestoreView replays them through the view's own moves and toggles. Between them
 * StateStore identifies the dump, finds its file by a hash of the real path and passes the text
 * through FormatState and ParseState. Load also remembers each identity it saw, and a later Save
 * in the same run writes that one.
 */
#include "app/dump_state.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "app/dump_state_text.h"
#include "platform/state_file.h"
#include "platform/system_services.h"

namespace tamrix {
namespace {

// The state file of the dump at an absolute real path: named from a hash
// of the path, so that dumps anywhere share one folder of short names.
std::string StateFileName(const std::string& path) {
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : path) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  std::array<char, 17> hex{};
  std::snprintf(hex.data(), hex.size(), "%016" PRIx64, hash);
  return std::string(hex.data()) + ".state";
}

// The marked messages of list as runs of message numbers.
std::vector<DumpState::Run> MarkedRuns(const MessageList& list) {
  // With 3, 7, 8 and 9 marked this gives {3, 3} and {7, 9}. Neighbours always join, so the runs
  // ascend with a gap between them, as ParseMarks demands.
  std::vector<DumpState::Run> runs;
  for (int i = 0; i < list.Count(); ++i) {
    if (!list.At(i).IsMarked()) continue;
    const int64_t number = i + 1;
    if (!runs.empty() && runs.back().last == number - 1) {
      runs.back().last = number;
    } else {
      runs.push_back({number, number});
    }
  }
  return runs;
}

int64_t BookmarkedNumber(const MessageList& list) {
  for (int i = 0; i < list.Count(); ++i) {
    if (list.At(i).HasBookmark()) return i + 1;
  }
  return 0;
}

}  // namespace

bool HasUnread(const DumpState& state, int64_t messageCount) {
  return messageCount > state.highestShown;
}

DumpState StateOfView(const ViewState& view, int64_t highestShown) {
  const MessageList& list = view.Messages();
  DumpState state;
  state.messageCount = list.Count();
  // An empty view leaves shown at its default of 1, which ParseState accepts for a count of 0.
  if (view.Count() > 0) state.shown = view.MessageNumberAt(view.Current()) + 1;
  state.marks = MarkedRuns(list);
  state.bookmark = BookmarkedNumber(list);
  // Capped because ParseState refuses a highest number above the message count.
  state.highestShown = std::min<int64_t>(highestShown, state.messageCount);
  return state;
}

bool RestoreView(ViewState& view, const DumpState& state) {
  if (!view.InFullView() || view.Count() == 0 || view.Count() != state.messageCount) return false;
  for (const DumpState::Run& run : state.marks) {
    for (int64_t number = run.first; number <= run.last; ++number) {
      view.MoveTo(static_cast<int>(number - 1));
      // A toggle would clear a mark that is already set, hence the test.
      if (!view.CurrentEntry().IsMarked()) view.ToggleMark();
    }
  }
  if (state.bookmark > 0) {
    view.MoveTo(static_cast<int>(state.bookmark - 1));
    if (view.BookmarkInView() != view.Current()) view.ToggleBookmark();
  }
  // Comes last, because setting the marks and the bookmark moves the current position.
  view.MoveTo(static_cast<int>(state.shown - 1));
  return true;
}

StateStore StateStore::FromEnvironment(bool disabled) {
  if (disabled) return StateStore("");
  const char* xdg = std::getenv("XDG_STATE_HOME");
  // A relative value is passed over: the folder would change with the working directory.
  if (xdg != nullptr && xdg[0] == '/') return StateStore(std::string(xdg) + "/tamrix");
  const std::string home = HomeDirectory();
  if (home.empty()) return StateStore("");
  return StateStore(home + "/.local/state/tamrix");
}

void StateStore::AddNote(const std::string& note) {
  // The mutex is not recursive, so no caller may hold it here; Load and Save lock only within
  // short blocks of their own.
  const std::lock_guard lock(mutex_);
  if (std::find(notes_.begin(), notes_.end(), note) == notes_.end()) notes_.push_back(note);
}

std::optional<DumpState> StateStore::Load(const std::string& dumpPath) {
  if (!Enabled()) return std::nullopt;
  const Result<std::optional<DumpIdentity>> identified = IdentifyDump(dumpPath);
  if (!identified || !*identified) return std::nullopt;
  const DumpIdentity& identity = **identified;
  {
    const std::lock_guard lock(mutex_);
    // Recorded before the state file is looked for, so that Save finds it even when no state was
    // kept yet.
    seen_[identity.path] = identity;
  }
  const std::string path = folder_ + "/" + StateFileName(identity.path);
  const Result<std::optional<std::string>> text = ReadSmallFile(path, kStateTextCap);
  if (!text) {
    AddNote("the state of " + dumpPath + " was not read: " + text.error().Message());
    return std::nullopt;
  }
  if (!*text) return std::nullopt;
  const Result<KeptState> kept = ParseState(**text);
  if (!kept) {
    AddNote("the state of " + dumpPath + " was ignored: " + path + ": " + kept.error().Message());
    return std::nullopt;
  }
  // Another dump, or this one changed since.
  if (kept->identity != identity) return std::nullopt;
  return kept->state;
}

void StateStore::Save(const std::string& dumpPath, const DumpState& state) {
  if (!Enabled()) return;
  const Result<std::optional<DumpIdentity>> identified = IdentifyDump(dumpPath);
  if (!identified) {
    AddNote("the state of " + dumpPath + " was not kept: " + identified.error().Message());
    return;
  }
  if (!*identified) return;
  KeptState kept{**identified, state};
  {
    const std::lock_guard lock(mutex_);
    if (const auto seen = seen_.find(kept.identity.path); seen != seen_.end()) {
      // If the dump grew while it was viewed, the state is written under the earlier identity, and
      // the next Load finds a mismatch and gives nothing back.
      kept.identity = seen->second;
    }
  }
  const std::string text = FormatState(kept);
  // Load reads with the same cap, so a longer text is not written at all.
  if (text.size() > kStateTextCap) {
    AddNote("the state of " + dumpPath + " was not kept: too many runs of marks");
    return;
  }
  Result<void> written = MakePrivateFolder(folder_);
  if (written) written = ReplaceFile(folder_ + "/" + StateFileName(kept.identity.path), text);
  if (!written) AddNote("the state of " + dumpPath + " was not kept: " + written.error().Message());
}

}  // namespace tamrix
