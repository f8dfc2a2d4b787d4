/*
 * Keeps a highlighted row inside a scrolling list and moves the row or the list as keys and clicks
 * arrive. ReadListKey waits for a key and hands it to MoveBar, which takes off the old highlight,
 * runs the matching move from kBarKeys and paints the new one. The moves change barRow or the list
 * position, while shownBarRow keeps the row last painted until ShowBar catches up.
 */
#include "ui/bar_list.h"

#include <algorithm>

#include "ui/key_table.h"
#include "ui/relayout.h"

namespace tamrix {
namespace {

// The bar's keys, each with its move.
struct BarKey {
  Keys keys;
  bool (BarList::*move)();
};

// Enter and a click have no row here, so MoveBar hands them back to the caller without a move.
constexpr BarKey kBarKeys[] = {
    {pc::kUp, &BarList::BarUp},           {pc::kDown, &BarList::BarDown},
    {pc::kPgUp, &BarList::BarPageUp},     {pc::kPgDn, &BarList::BarPageDown},
    {pc::kHome, &BarList::BarHome},       {pc::kEnd, &BarList::BarEnd},
    {pc::kWheelUp, &BarList::BarWheelUp}, {pc::kWheelDown, &BarList::BarWheelDown},
};

}  // namespace

BarList::BarList(Console& host, int left, int topRow, int right, int bottomRow, uint8_t bodyAttr,
                 uint8_t lineAttr, uint8_t barAttr)
    : ScrollView(host, left, topRow, right, bottomRow, bodyAttr, lineAttr, 0),
      cursorAttr(barAttr) {}

void BarList::SetPosition(int k) {
  const int32_t n = Count();
  const int32_t rows = height;
  const int32_t line = std::clamp<int32_t>(k, 1, std::max(n, 1));
  if (rows >= n) {
    // An empty list also lands here: top 1, bottom 0 and the bar on row 1.
    top = 1;
    bottom = n;
    barRow = line;
  } else if (line + rows - 1 > n) {
    barRow = line + rows - n;
    top = n - rows + 1;
    bottom = n;
  } else {
    top = line;
    bottom = line + rows - 1;
    barRow = 1;
  }
}

void BarList::RecolourRow(int row, uint8_t rowAttr) {
  const ActiveWindow active(*this);
  screen().SetAttributes(width, row, 1, rowAttr);
}

// Uses shownBarRow because a click may already have changed barRow.
void BarList::HideBar() { RecolourRow(shownBarRow, attr); }

void BarList::ShowBar() {
  RecolourRow(barRow, cursorAttr);
  shownBarRow = barRow;
}

// A click on the bar opens its line; one on another line of the list
// moves the bar there.
KeyCode BarList::Click(int screenRow, int screenColumn) {
  const int row = screenRow - rect.top + 1;
  const bool inside = screenColumn >= rect.left && screenColumn <= rect.right && row >= 1 &&
                      row <= height && top + row - 1 <= Count();
  if (!inside) return KeyCode::Of(pc::kClick);
  if (row == barRow) return KeyCode::Of(pc::kEnter);
  barRow = row;
  return KeyCode::Of(pc::kClick);
}

bool BarList::BarUp() {
  if (barRow <= 1) return LineUp();
  --barRow;
  return false;
}

bool BarList::BarDown() {
  if (barRow >= height || barRow >= Count()) return LineDown();
  ++barRow;
  return false;
}

// With 20 rows, top 19 goes to the first line, while top 20 still pages.
bool BarList::BarPageUp() { return top < height ? BarHome() : PageUp(); }

// With 20 rows and 100 lines, bottom 82 goes to the end, while bottom 81 still pages.
bool BarList::BarPageDown() { return height > Count() - bottom + 1 ? BarEnd() : PageDown(); }

bool BarList::BarHome() {
  const bool moved = GoHome();
  barRow = 1;
  return moved;
}

bool BarList::BarEnd() {
  const bool moved = GoEnd();
  // A list of 5 lines in 20 rows puts the bar on row 5; an empty one keeps it on row 1.
  barRow = std::max(1, std::min<int32_t>(height, Count()));
  return moved;
}

bool BarList::BarWheelUp() {
  return WheelNotch([this] { return BarUp(); });
}

bool BarList::BarWheelDown() {
  return WheelNotch([this] { return BarDown(); });
}

KeyCode BarList::ReadListKey(const std::function<void()>& redraw) {
  Keyboard& keyboard = console.keyboard;
  keyboard.SetMouseKeysEnabled(true);
  const KeyCode key = KeyCode::Of(ReadModalKey(console, redraw));
  keyboard.SetMouseKeysEnabled(false);
  return MoveBar(key);
}

KeyCode BarList::MoveBar(KeyCode key) {
  Keyboard& keyboard = console.keyboard;
  // Done before the table lookup, as a click on the bar turns into Enter here.
  if (key == KeyCode::Of(pc::kClick)) key = Click(keyboard.ClickRow(), keyboard.ClickColumn());
  // The old row must be recoloured before the move, while the list still stands as it was painted.
  HideBar();
  const BarKey* move = RowFor(kBarKeys, key);
  const bool scrolled = move != nullptr && (this->*move->move)();
  ShowBar();
  if (scrolled) ShowIndicator();
  return key;
}

}  // namespace tamrix
