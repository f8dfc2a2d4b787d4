/*
 * Scrolls a list of lines in a window and shows the position on a rule line above it. The moves
 * share top and bottom, the numbers of the first and last line shown, and change both together so
 * that they keep matching the window. Moves down call Reach before touching either, so a stopped
 * search leaves the view as it was. GetKey looks up each key in the scroll table, runs the move
 * and redraws the indicator; direct callers of a move call ShowIndicator themselves.
 */
#include "ui/scroll_view.h"

#include <algorithm>
#include <string>

#include "ui/key_table.h"

namespace tamrix {
namespace {

constexpr uint8_t kRuleChar = 0xC4;
constexpr uint8_t kUpArrow = 0x18;
constexpr uint8_t kDownArrow = 0x19;
constexpr int kIndicatorCells = 13;

// Characters only on row 1 of the current area from column, the part outside
// columns 1 to lastColumn left out.
void WriteWithin(Screen& screen, std::string_view text, int column, int lastColumn) {
  for (size_t i = 0; i < text.size(); ++i, ++column) {
    if (column >= 1 && column <= lastColumn) screen.WriteChars(text.substr(i, 1), 1, column);
  }
}

// The scroll keys, each with its move.
struct ScrollKey {
  Keys keys;
  bool (ScrollView::*move)();
};

constexpr ScrollKey kScrollKeys[] = {
    {pc::kHome, &ScrollView::GoHome},       {pc::kUp, &ScrollView::LineUp},
    {pc::kPgUp, &ScrollView::PageUp},       {pc::kEnd, &ScrollView::GoEnd},
    {pc::kDown, &ScrollView::LineDown},     {pc::kPgDn, &ScrollView::PageDown},
    {pc::kWheelUp, &ScrollView::WheelUp},   {pc::kWheelDown, &ScrollView::WheelDown},
};

}  // namespace

ScrollView::ScrollView(Console& host, int left, int topRow, int right, int bottomRow,
                       uint8_t bodyAttr, uint8_t lineAttr, int limit)
    : LineList(host, left, topRow, right, bottomRow, bodyAttr, limit),
      ruleRect(DrawRule(host.screen, topRow, right, lineAttr)),
      ruleAttr(lineAttr) {
  screen().SetWindow(rect);  // construction leaves the view's own rectangle current
}

// DrawRule leaves the rule's row as the output area, so the view's own rectangle is set again
// last.
void ScrollView::Place(const ScreenRect& where) {
  LineList::Place(where);
  ruleRect = DrawRule(screen(), where.top, where.right, ruleAttr);
  screen().SetWindow(rect);
}

// Works from its arguments alone because the constructor calls it while the members are still
// being set. It returns the rectangle the screen reports after setting it, which ShowIndicator
// uses later.
ScreenRect ScrollView::DrawRule(Screen& s, int topRow, int right, uint8_t lineAttr) {
  const int row = std::max(topRow - 1, 0);
  s.SetWindow({1, row, right, row});
  s.FillCells(right, kRuleChar, 1, 1, lineAttr);
  return s.GetWindow();
}

void ScrollView::ShowIndicator() {
  const ActiveWindow active(*this);
  screen().SetWindow(ruleRect);
  // In a view 80 wide the 13 cells from 67 to 79 are wiped, then the up arrow goes to 72, the
  // percentage starts at 74 and the down arrow goes to 78. In a narrow view the start is held at 1
  // and WriteWithin drops what falls outside.
  const int first = std::max(1, width - kIndicatorCells);
  screen().FillCells(width - first, kRuleChar, 1, first, ruleAttr);
  const int32_t count = Count();
  int percent = 100;
  if (count > 0) {
    // The 64-bit product cannot overflow on a long list. The division rounds down: bottom 25 of
    // 200 gives 12%.
    percent = static_cast<int>(int64_t{bottom} * 100 / count);
    if (count != bottom) WriteWithin(screen(), std::string(1, char(kDownArrow)), width - 2, width);
    if (top != 1) WriteWithin(screen(), std::string(1, char(kUpArrow)), width - 8, width);
  }
  WriteWithin(screen(), std::to_string(percent) + "%", width - 6, width);
}

bool ScrollView::LineUp() {
  if (top <= 1) return false;
  --top;
  --bottom;
  screen().ScrollDown(rect, 1);
  DrawLines(top, top, 1);
  return true;
}

bool ScrollView::LineDown() {
  // Reaching may find the count smaller than it seemed.
  if (bottom >= Count() || !Reach(top + 1) || bottom >= Count()) return false;
  ++top;
  ++bottom;
  screen().ScrollUp(rect, 1);
  DrawLines(bottom, bottom, height);
  return true;
}

bool ScrollView::PageUp() {
  if (top <= 1) return false;
  for (int i = 0; i < height && top > 1; ++i) {
    --top;
    --bottom;
  }
  Draw(1);
  return true;
}

bool ScrollView::PageDown() {
  if (bottom >= Count() || !Reach(top + std::min<int32_t>(height, Count() - bottom))) return false;
  for (int i = 0; i < height && bottom < Count(); ++i) {
    ++top;
    ++bottom;
  }
  Draw(1);
  return true;
}

bool ScrollView::GoHome() {
  if (top <= 1) return false;
  top = 1;
  bottom = std::min<int32_t>(height, Count());
  Draw(1);
  return true;
}

bool ScrollView::GoEnd() {
  if (bottom >= Count() || !Reach(std::max(1, Count() - height + 1))) return false;
  // Worked out anew because Reach may have changed the count. With 100 lines and height 20 the top
  // is 81; a list shorter than the window gives 1.
  top = std::max(1, Count() - height + 1);
  bottom = Count();
  Draw(1);
  return true;
}

bool ScrollView::ScrollTo(int32_t line) {
  const int32_t newTop = std::clamp(line, 1, std::max(1, Count() - height + 1));
  if (newTop == top || !Reach(newTop)) return false;
  top = newTop;
  bottom = std::min<int32_t>(Count(), top + height - 1);
  Draw(1);
  return true;
}

bool ScrollView::WheelUp() {
  return WheelNotch([this] { return LineUp(); });
}

bool ScrollView::WheelDown() {
  return WheelNotch([this] { return LineDown(); });
}

KeyCode ScrollView::GetKey() {
  for (;;) {
    // A box that found lines for a move took a change of size: the caller
    // lays the screen out.
    if (console.layoutOwed) return KeyCode::Of(pc::kResize);
    const KeyCode key = ReadKeyCode(console.keyboard);
    const ScrollKey* scroll = RowFor(kScrollKeys, key);
    if (scroll == nullptr) return key;
    if ((this->*scroll->move)()) ShowIndicator();
  }
}

}  // namespace tamrix
