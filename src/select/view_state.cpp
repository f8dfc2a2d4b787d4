#include "select/view_state.h"

namespace tamrix {

MessageEntry& ViewState::EntryAt(int16_t position) {
  if (viewMode == ViewMode::All) return messages.At(position);
  return messages.At((*results)[static_cast<size_t>(position)].number);
}

void ViewState::EnterSelection(ViewMode mode, int16_t newCurrent) {
  ResultList list;
  for (int i = 0; i < messages.Count(); ++i) {
    if (messages.At(i).IsHit()) list.push_back({static_cast<int16_t>(i)});
  }
  results = std::move(list);
  viewMode = mode;
  savedCurrent = current;
  current = newCurrent;
  count = static_cast<int16_t>(results->size());
  caption = kCaptionSearched;
}

void ViewState::LeaveSelection() {
  caption = kCaptionAll;
  count = static_cast<int16_t>(messages.Count());
  current = savedCurrent;
  viewMode = ViewMode::All;
  results.reset();
  skipTable.reset();
}

void ViewState::ShowAll() {
  current = 0;
  count = static_cast<int16_t>(messages.Count());
  caption = kCaptionAll;
  bookmark = -1;
}

void ViewState::ToggleMark() {
  MessageEntry& entry = CurrentEntry();
  if (entry.IsMarked()) {
    entry.flags &= static_cast<uint16_t>(~kMarkGroup);
    --markedCount;
  } else {
    entry.flags |= kMarkFlag;
    ++markedCount;
  }
}

// A bookmark set in a longer view (the full view) than the one shown lies
// outside the current view: it is treated as absent, and its flag is taken
// off the message that carries it so that one message at most shows it.
void ViewState::ToggleBookmark() {
  const int16_t mark = BookmarkInView();
  if (mark != -1) {
    EntryAt(mark).flags &= static_cast<uint16_t>(~kBookmarkGroup);
  } else if (bookmark != -1) {
    for (int i = 0; i < messages.Count(); ++i) {
      messages.At(i).flags &= static_cast<uint16_t>(~kBookmarkGroup);
    }
  }
  if (mark == current) {
    bookmark = -1;
  } else {
    bookmark = current;
    CurrentEntry().flags |= kBookmarkFlag;
  }
}

bool ViewState::GotoBookmark() {
  const int16_t mark = BookmarkInView();
  if (mark == -1 || mark == current) return false;
  current = mark;
  return true;
}

}  // namespace tamrix
