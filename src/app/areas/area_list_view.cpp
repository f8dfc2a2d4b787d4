/*
 * Turns the entries into lines of fixed columns and keeps the bar on the same entry while the set
 * shown changes. rows_ leads from a line number, counted from 1, to an index into entries_, and
 * the methods that place or redraw the bar translate between the two. The indices must be in
 * ascending order, since ShowEntries and PutBarOn find their line by binary search. Text is made
 * from entries_ at drawing time, so a changed figure needs no copy here.
 */
#include "app/areas/area_list_view.h"

#include <algorithm>

#include "platform/byte_amount.h"
#include "platform/locale_name.h"

namespace tamrix {
namespace {

constexpr char kUnreadChar = '\x10';
constexpr char kFieldBar = '\xB3';

// text cut or padded to width, aligned to the right when right.
std::string Field(std::string text, int width, bool right = false) {
  // NameWidth is negative on fewer than 39 columns; unchecked, that would become a huge size_t.
  const auto room = static_cast<size_t>(std::max(width, 0));
  if (text.size() >= room) return text.substr(0, room);
  const std::string pad(room - text.size(), ' ');
  return right ? pad + text : text + pad;
}

std::string MessagesText(const AreaEntry& entry) {
  switch (entry.count.state) {
    case AreaCount::State::Waiting:
      // Standard input is never queued for counting, so "counting" would stand there for good.
      return entry.name.path == "-" ? "" : "counting";
    case AreaCount::State::Counted:
      return std::to_string(entry.count.figures.messages);
    case AreaCount::State::Failed:
      break;
  }
  return "";
}

std::string LastText(const AreaEntry& entry) {
  if (entry.hits >= 0) return std::to_string(entry.hits) + (entry.hits == 1 ? " hit" : " hits");
  if (entry.name.path == "-") return "standard input";
  return entry.count.figures.page;
}

}  // namespace

AreaListView::AreaListView(Console& host, const Settings& settings,
                           const std::vector<AreaEntry>& entries)
    : BarList(host, 1, 3, host.screenRect.right, host.screenRect.bottom - 1,
              settings.contentsColour, settings.ruleColour, settings.cursorBarColour),
      entries_(entries) {}

std::string AreaListView::AreaLine(const AreaEntry& entry) const {
  // The braces make a string of two characters; parentheses would take the first as a repeat
  // count.
  std::string line{entry.unread ? kUnreadChar : ' ', ' '};
  // Converted before it is cut, as CP866 has one byte to a character and Field counts bytes.
  line += Field(LocaleNameToCp866(entry.name.shown), NameWidth(width));
  line += ' ';
  line += kFieldBar;
  const std::string& refusal =
      !entry.name.refusal.empty() ? entry.name.refusal : entry.count.failure;
  if (!refusal.empty()) return line + ' ' + LocaleNameToCp866(refusal);
  line += Field(MessagesText(entry), kMessagesWidth, true) + ' ' + kFieldBar;
  line += Field(entry.name.bytes > 0 ? FormatByteAmount(entry.name.bytes) : "", kSizeWidth, true);
  line += std::string(" ") + kFieldBar + ' ';
  return line + LastText(entry);
}

void AreaListView::ShowEntries(std::vector<size_t> rows) {
  // Read before rows_ is replaced, as it looks the bar's line up in the old rows.
  const size_t was = BarEntry();
  rows_ = std::move(rows);
  const auto at = std::lower_bound(rows_.begin(), rows_.end(), was);
  const auto line = static_cast<int32_t>(at - rows_.begin()) + 1;
  // Where the window can stay as it is, only the bar moves.
  const int32_t last = top + height - 1;
  if (line >= top && line <= last && (last <= Count() || top == 1)) {
    barRow = std::max(1, std::min<int32_t>(line, Count()) - top + 1);
    bottom = std::min(last, Count());
  } else {
    SetPosition(line);
  }
}

size_t AreaListView::BarEntry() const {
  const int32_t line = BarLine();
  if (line < 1 || line > Count()) return std::string::npos;
  return rows_[static_cast<size_t>(line - 1)];
}

void AreaListView::PutBarOn(size_t entry) {
  const auto at = std::lower_bound(rows_.begin(), rows_.end(), entry);
  SetPosition(static_cast<int>(at - rows_.begin()) + 1);
}

void AreaListView::DrawEntry(size_t entry) {
  // An exact search, unlike in PutBarOn: an entry not shown must not redraw its neighbour.
  const auto at = std::find(rows_.begin(), rows_.end(), entry);
  if (at == rows_.end()) return;
  const auto line = static_cast<int32_t>(at - rows_.begin()) + 1;
  if (line < top || line > bottom) return;
  DrawLines(line, line, line - top + 1);
  if (line - top + 1 == barRow) ShowBar();
}

void AreaListView::DrawAll() {
  Clear();
  Draw(1);
  ShowBar();
  ShowIndicator();
}

LineItem& AreaListView::Item(int32_t number) {
  drawn_.attr = attr;
  // The one drawn_ is filled again at each call, so a line returned earlier changes with it.
  drawn_.text = AreaLine(entries_[rows_[static_cast<size_t>(number - 1)]]).substr(0, LineItem::kMaxLength);
  return drawn_;
}

}  // namespace tamrix
