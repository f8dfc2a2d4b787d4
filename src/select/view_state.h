// The view the user is looking at: the full view of every message or a
// selection made by a search or a filter, the current position in it, the
// marks and the bookmark. Positions are 0-based; in the full view a
// position is a message number, in a selection it indexes results.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "msgbase/message_list.h"
#include "select/find_folded.h"
#include "ui/result_item.h"

namespace tamrix {

enum class ViewMode : uint8_t { All = 0, Searched = 1, Filtered = 2 };

inline constexpr std::string_view kCaptionAll = "View All";
inline constexpr std::string_view kCaptionSearched = "View searched";

class ViewState {
 public:
  explicit ViewState(MessageList& messageList) : messages(messageList) {}

  // The entry at a position of the current view (0 to count-1).
  MessageEntry& EntryAt(int16_t position);
  MessageEntry& CurrentEntry() { return EntryAt(current); }

  // Enters a selection of every message whose HitFlag is set (there must
  // be at least one), remembering the full view's position.
  void EnterSelection(ViewMode mode, int16_t newCurrent);
  // Back to the full view at the remembered position; releases the
  // results and the skip table. Only while a selection is shown.
  void LeaveSelection();
  // Shows the full view from its first message (after loading).
  void ShowAll();

  void ToggleMark();
  void ToggleBookmark();
  // Moves to the bookmark; false when there is none in this view or it is
  // the current position.
  bool GotoBookmark();
  // The bookmark when it lies inside the current view, else -1.
  int16_t BookmarkInView() const { return bookmark < count ? bookmark : int16_t{-1}; }

  MessageList& messages;
  std::optional<ResultList> results;  // present exactly while viewMode is not All
  std::string caption{kCaptionAll};
  int16_t count = 0;
  int16_t markedCount = 0;
  int16_t current = 0;
  int16_t savedCurrent = 0;
  int16_t bookmark = -1;  // a position of the view it was set in, or -1
  ViewMode viewMode = ViewMode::All;
  // The folded pattern of the last text search.
  std::string searchPattern;
  // Held while the selection that built it is shown.
  std::optional<SkipTable> skipTable;
};

}  // namespace tamrix
