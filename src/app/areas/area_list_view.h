// The area list's window: one line per area shown (its unread mark, name,
// messages, size and code page, or why it cannot be opened), with the bar
// of the contents list, standing between the title bar and the status bar.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/areas/area_counter.h"
#include "app/areas/area_names.h"
#include "msgbase/settings.h"
#include "ui/bar_list.h"
#include "ui/line_item.h"

namespace tamrix {

// One area as the list knows it.
struct AreaEntry {
  AreaName name;
  AreaCount count;
  bool unread = false;  // holds messages not shown yet
  int64_t hits = -1;    // messages with hits of the last search across areas; -1 for none
};

class AreaListView : public BarList {
 public:
  // Columns of a line: the figures' widths, and the name's room on a
  // screen of width columns.
  static constexpr int kMessagesWidth = 9;
  static constexpr int kSizeWidth = 8;
  static constexpr int kLastWidth = 14;  // the code page, or the hits
  static constexpr int NameWidth(int width) {
    return width - 2 - 3 * 2 - kMessagesWidth - kSizeWidth - kLastWidth;
  }

  // Rows 3 to H - 1 of the screen, the rule line on row 2, in the
  // contents list's colours. entries must outlive the view.
  AreaListView(Console& console, const Settings& settings, const std::vector<AreaEntry>& entries);

  // The line of entry at this window's width.
  std::string AreaLine(const AreaEntry& entry) const;

  // The entries shown, by index, in order; the bar stays on the entry it
  // was on when that one is still shown, else on the one shown after it.
  // Draws nothing.
  void ShowEntries(std::vector<size_t> rows);
  const std::vector<size_t>& Rows() const { return rows_; }
  // The index of the entry under the bar; npos for an empty list.
  size_t BarEntry() const;
  // Puts the bar on the line of entry, or of the first entry shown after
  // it, or on the last line.
  void PutBarOn(size_t entry);
  // Draws the line of entry again, when it is in the window.
  void DrawEntry(size_t entry);
  // Blanks the window and draws every line, the bar and the indicator.
  void DrawAll();

  int32_t Count() const override { return static_cast<int32_t>(rows_.size()); }

 private:
  LineItem& Item(int32_t number) override;

  const std::vector<AreaEntry>& entries_;
  std::vector<size_t> rows_;
  LineItem drawn_{"", 0};  // the line being drawn, made afresh each time
};

}  // namespace tamrix
