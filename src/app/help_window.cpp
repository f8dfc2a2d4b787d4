/*
 * Saves the cells it will cover, draws the framed help lines over them and puts the cells back
 * from the destructor, so ShowHelp restores the screen by returning.
 */
#include "app/help_window.h"

#include <string_view>
#include <utility>

#include "app/command_table.h"
#include "ui/relayout.h"

namespace tamrix {
namespace {

// The lines start on the window's third row.
constexpr int kFirstLineRow = 3;

// With a bottom row of 25 and a height of 19, top is (25 - 19) / 2 + 1 = 4 and the window takes
// rows 4 to 22.
ScreenRect HelpRect(const Console& console) {
  const int height = HelpWindow::Height();
  const int top = (console.screenRect.bottom - height) / 2 + 1;
  return {1, top, console.screenRect.right, top + height - 1};
}

}  // namespace

int HelpWindow::Height() { return static_cast<int>(HelpLines().size()) + 2 * (kFirstLineRow - 1); }

// The save is made while the argument is evaluated, before LineList's constructor can blank those
// cells.
HelpWindow::HelpWindow(Console& host, uint8_t helpAttr)
    : HelpWindow(host, helpAttr, host.screen.SaveArea(HelpRect(host))) {}

HelpWindow::HelpWindow(Console& host, uint8_t helpAttr, SavedArea saved)
    : LineList(host, saved.rect.left, saved.rect.top, saved.rect.right, saved.rect.bottom,
               helpAttr, static_cast<int>(HelpLines().size())),
      savedScreen(std::move(saved)) {}

HelpWindow::~HelpWindow() { screen().RestoreArea(savedScreen); }

void HelpWindow::AddHelpLines() {
  for (std::string_view line : HelpLines()) AddLine(line, attr);
  Reset();
}

void HelpWindow::Draw(int /*startRow*/) {
  LineList::Draw(kFirstLineRow);
  const ActiveWindow active(*this);
  screen().DrawFrame(rect, attr, attr, " Help ");
}

void HelpWindow::Recentre() {
  // The old save is dropped, not restored: its cells belong to the layout before the resize.
  savedScreen = screen().SaveArea(HelpRect(console));
  Place(savedScreen.rect);
  Draw(kFirstLineRow);
}

void ShowHelp(Console& console, uint8_t helpAttr) {
  HelpWindow window(console, helpAttr);
  window.AddHelpLines();
  window.Draw(kFirstLineRow);
  ReadModalKey(console, [&window] { window.Recentre(); });
}

}  // namespace tamrix
