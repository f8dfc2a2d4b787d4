/*
 * Keeps a position into either the whole message list or a selection of hits, and turns that
 * position into a message number. Entering a selection collects the flagged messages and saves the
 * position, which leaving restores. Marks and the bookmark are flags on the entries themselves, so
 * they outlast a change of view.
 */
#include "search/view_state.h"

namespace tamrix {

int32_t ViewState::MessageNumberAt(int32_t position) const {
  if (mode_ == ViewMode::All) return position;
  return (*results_)[static_cast<size_t>(position)].number;
}

void ViewState::ShowAll() {
  current_ = 0;
  count_ = static_cast<int32_t>(messages_.Count());
  caption_ = kCaptionAll;
  bookmark_ = -1;
}

bool ViewState::MoveTo(int position) {
  if (position < 0 || position >= count_ || position == current_) return false;
  current_ = static_cast<int32_t>(position);
  return true;
}

// Scanning upwards keeps the list strictly ascending, as ResultList requires. newCurrent is a
// position in the new list, not a message number.
void ViewState::EnterSelection(ViewMode mode, int32_t newCurrent) {
  ResultList list;
  for (int i = 0; i < messages_.Count(); ++i) {
    if (messages_.At(i).IsHit()) list.push_back({static_cast<int32_t>(i)});
  }
  results_ = std::move(list);
  mode_ = mode;
  savedCurrent_ = current_;
  current_ = newCurrent;
  count_ = static_cast<int32_t>(results_->size());
  caption_ = kCaptionSearched;
}

void ViewState::LeaveSelection() {
  caption_ = kCaptionAll;
  count_ = static_cast<int32_t>(messages_.Count());
  current_ = savedCurrent_;
  mode_ = ViewMode::All;
  results_.reset();
  skipTable_.reset();
}

bool ViewState::LeaveSelectionHere() {
  if (mode_ == ViewMode::All) return false;
  // Read before leaving, which drops results_ and overwrites current_: at position 2 of hits 4, 9,
  // 15 the full view opens at 15.
  const int32_t number = MessageNumberAt(current_);
  LeaveSelection();
  current_ = number;
  return true;
}

void ViewState::ToggleMark() {
  MessageEntry& entry = CurrentEntry();
  if (entry.IsMarked()) {
    entry.flags &= static_cast<uint16_t>(~kMarkGroup);
    --markedCount_;
  } else {
    entry.flags |= kMarkFlag;
    ++markedCount_;
  }
}

// A bookmark set in a longer view (the full view) than the one shown lies
// outside the current view: it is treated as absent, and its flag is taken
// off the message that carries it so that one message at most shows it.
void ViewState::ToggleBookmark() {
  const int32_t mark = BookmarkInView();
  if (mark != -1) {
    EntryAt(mark).flags &= static_cast<uint16_t>(~kBookmarkGroup);
  } else if (bookmark_ != -1) {
    // bookmark_ is a position in another view and cannot locate its entry here, so every message
    // is cleared.
    for (int i = 0; i < messages_.Count(); ++i) {
      messages_.At(i).flags &= static_cast<uint16_t>(~kBookmarkGroup);
    }
  }
  // Its flag is already off by now, so only the position is forgotten.
  if (mark == current_) {
    bookmark_ = -1;
  } else {
    bookmark_ = current_;
    CurrentEntry().flags |= kBookmarkFlag;
  }
}

bool ViewState::GotoBookmark() {
  const int32_t mark = BookmarkInView();
  if (mark == -1 || mark == current_) return false;
  current_ = mark;
  return true;
}

// The returned reference holds until LeaveSelection resets the table; another call replaces its
// contents.
const SkipTable& ViewState::HoldSkipTable(std::string_view pattern) {
  skipTable_ = BuildSkipTable(pattern);
  return *skipTable_;
}

}  // namespace tamrix
