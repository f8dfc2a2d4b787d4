// Where the user left each dump: the message shown, the marks, the
// bookmark and the highest message shown so far, kept between runs in a
// small file per dump under the user's state folder
// ($XDG_STATE_HOME/tamrix/, else ~/.local/state/tamrix/). A state is given
// back only while its dump is the one it was kept for: the same size,
// modification time, device and inode, and the same bytes in its first and
// last 64 KB. Standard input and other names that are no regular file (a
// pipe, a device) are read into a temporary image and keep no state.
//
// Use:
//   StateStore store = StateStore::FromEnvironment(noState);
//   std::optional<DumpState> kept = store.Load(name);
//   ... view the dump, restoring *kept when its count fits ...
//   store.Save(name, DumpState{...});
//   for (const std::string& note : store.Notes()) { tell the user }
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/dump_identity.h"
#include "search/view_state.h"

namespace tamrix {

// Message numbers here are 1-based; 0 means none.
struct DumpState {
  // A run of marked messages, first to last.
  struct Run {
    int64_t first = 0;
    int64_t last = 0;
    bool operator==(const Run&) const = default;
  };
  int64_t messageCount = 0;  // the dump's messages when the state was kept
  int64_t shown = 1;
  std::vector<Run> marks;  // ascending, apart from each other
  int64_t bookmark = 0;
  int64_t highestShown = 0;

  bool operator==(const DumpState&) const = default;
};

// Whether messages beyond the highest one shown are there.
bool HasUnread(const DumpState& state, int64_t messageCount);

// The state of a view over the whole dump: the message shown (in a
// selection, the one under it), the marked messages and the one with the
// bookmark. highestShown is the highest message number shown so far.
DumpState StateOfView(const ViewState& view, int64_t highestShown);

// Puts state back into the full view of a dump just loaded: the marks, the
// bookmark and the message shown. False, with nothing changed, when the
// dump now holds another number of messages than the state was kept for.
bool RestoreView(ViewState& view, const DumpState& state);

// The states of one run of the program. Safe to use from several threads;
// Notes only once they are done.
class StateStore {
 public:
  // The store in the user's state folder; one that keeps nothing when
  // disabled (--no-state) or when no folder is known.
  static StateStore FromEnvironment(bool disabled);
  // The store in folder; an empty folder keeps nothing.
  explicit StateStore(std::string folder) : folder_(std::move(folder)) {}
  StateStore(StateStore&& other) noexcept : folder_(std::move(other.folder_)) {}

  bool Enabled() const { return !folder_.empty(); }
  const std::string& Folder() const { return folder_; }

  // The state kept for the dump at dumpPath; nullopt when none is kept,
  // the dump has changed since, it has no state (not a regular file), or
  // the state file is damaged or unreadable (a note says so).
  std::optional<DumpState> Load(const std::string& dumpPath);
  // Keeps state for the dump at dumpPath, written in one step so that
  // several programs leaving the same dump leave the last one's state.
  // The dump is taken as it was at its Load in this run, else as it is
  // now. A failure (a read-only folder, a full disk) leaves a note.
  void Save(const std::string& dumpPath, const DumpState& state);

  // What went wrong, each told once, for after the screen has closed.
  const std::vector<std::string>& Notes() const { return notes_; }

 private:
  void AddNote(const std::string& note);

  std::string folder_;
  std::mutex mutex_;  // guards notes_ and seen_
  std::vector<std::string> notes_;
  // The dumps loaded in this run by real path, as they were then.
  std::map<std::string, DumpIdentity> seen_;
};

}  // namespace tamrix
