// The view the user is looking at: the full view of every message or a
// selection made by a search or a filter, the current position in it, the
// marks and the bookmark. Positions are 0-based; in the full view a
// position is a message number, in a selection it indexes the results.
// The operations keep the view whole: the position lies in the view, the
// results exist exactly in a selection, and the marked count is the number
// of marked messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "msgbase/message_list.h"
#include "search/find_folded.h"
#include "search/result_item.h"

namespace tamrix {

enum class ViewMode : uint8_t { All = 0, Searched = 1, Filtered = 2 };

inline constexpr std::string_view kCaptionAll = "View All";
inline constexpr std::string_view kCaptionSearched = "View searched";

class ViewState {
 public:
  explicit ViewState(MessageList& messageList) : messages_(messageList) {}
  ViewState(const ViewState&) = delete;
  ViewState& operator=(const ViewState&) = delete;

  MessageList& Messages() { return messages_; }
  const MessageList& Messages() const { return messages_; }
  // The entry at a position of the current view (0 to Count()-1).
  // The message number at a position of the current view.
  int32_t MessageNumberAt(int32_t position) const;
  MessageEntry& EntryAt(int32_t position) { return messages_.At(MessageNumberAt(position)); }
  const MessageEntry& EntryAt(int32_t position) const {
    return messages_.At(MessageNumberAt(position));
  }
  MessageEntry& CurrentEntry() { return EntryAt(current_); }
  const MessageEntry& CurrentEntry() const { return EntryAt(current_); }

  int32_t Current() const { return current_; }
  int32_t Count() const { return count_; }
  ViewMode Mode() const { return mode_; }
  bool InFullView() const { return mode_ == ViewMode::All; }
  std::string_view Caption() const { return caption_; }
  // The message numbers of the selection; nullptr in the full view.
  const ResultList* Results() const { return results_ ? &*results_ : nullptr; }
  // The full view's position, kept while a selection is shown.
  int32_t SavedCurrent() const { return savedCurrent_; }
  int32_t MarkedCount() const { return markedCount_; }
  // A position of the view the bookmark was set in, or -1.
  int32_t Bookmark() const { return bookmark_; }
  // The bookmark when it lies inside the current view, else -1.
  int32_t BookmarkInView() const { return bookmark_ < count_ ? bookmark_ : int32_t{-1}; }

  // Shows the full view from its first message (after loading).
  void ShowAll();
  // Moves to a position; false (nothing changed) when it lies outside the
  // view or is the current one.
  bool MoveTo(int position);
  // Enters a selection of every message whose HitFlag is set (there must
  // be at least one), remembering the full view's position.
  void EnterSelection(ViewMode mode, int32_t newCurrent);
  // Back to the full view at the remembered position; releases the
  // results and the skip table. Only while a selection is shown.
  void LeaveSelection();
  // Back to the full view at the message shown; false in the full view.
  bool LeaveSelectionHere();

  void ToggleMark();
  void ToggleBookmark();
  // Moves to the bookmark; false when there is none in this view or it is
  // the current position.
  bool GotoBookmark();

  // Whether the kludge and SEEN-BY lines are left out of the body shown
  // and of the text search.
  bool KludgesHidden() const { return kludgesHidden_; }
  void SetKludgesHidden(bool hidden) { kludgesHidden_ = hidden; }

  // The folded pattern of the last text search.
  const std::string& SearchPattern() const { return searchPattern_; }
  void SetSearchPattern(std::string pattern) { searchPattern_ = std::move(pattern); }
  // The skip table of the pattern a selection is being made or shown by;
  // nullptr when none is held.
  const SkipTable* HeldSkipTable() const { return skipTable_ ? &*skipTable_ : nullptr; }
  // Builds and holds the skip table of pattern until the selection made
  // with it is left or ReleaseSkipTable is called.
  const SkipTable& HoldSkipTable(std::string_view pattern);
  void ReleaseSkipTable() { skipTable_.reset(); }

 private:

  MessageList& messages_;
  std::optional<ResultList> results_;  // present exactly while mode_ is not All
  std::string_view caption_ = kCaptionAll;
  int32_t count_ = 0;
  int32_t markedCount_ = 0;
  int32_t current_ = 0;
  int32_t savedCurrent_ = 0;
  int32_t bookmark_ = -1;
  ViewMode mode_ = ViewMode::All;
  std::string searchPattern_;
  bool kludgesHidden_ = false;
  std::optional<SkipTable> skipTable_;
};

}  // namespace tamrix
