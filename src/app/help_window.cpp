#include "app/help_window.h"

#include <array>
#include <utility>
#include <string_view>

namespace tamrix {
namespace {

constexpr std::array<std::string_view, 15> kHelpLines = {
    "  Up, Down, PgUp, PgDn, Home, End - scroll current message",
    "  Left, Right, Ctrl-Home, Ctrl-End - scroll messages",
    "  Ctrl-Left, Ctrl-Right - \"Subj:\" links walking (\"Re:\" ignored)",
    "  <S>, <F6> - enter search mode (input search pattern)",
    "  <F> - all messages with the same \"From:\"",
    "  <T> - all messages with the same \"To:\"",
    "  <J> - all messages with the same \"Subj:\" (\"Re:\" ignored)",
    "  <Space> - mark/unmark message",
    "  <Tab> - set bookmark",
    "  <Shift-Tab>, <BackSp> - goto bookmark",
    "  <W>, <F7> - save message(s) to file",
    "  <L> - view contents",
    "  <Enter> - leave search mode and view current message",
    "  <Esc> - leave search mode (in search mode) or Exit",
    "  <Alt-X> - Exit",
};

ScreenRect HelpRect(const Console& console) {
  const auto top = static_cast<uint8_t>((console.screenRect.bottom - HelpWindow::kHeight) / 2 + 1);
  return {1, top, console.screenRect.right, static_cast<uint8_t>(top + HelpWindow::kHeight - 1)};
}

}  // namespace

HelpWindow::HelpWindow(Console& console, uint8_t helpAttr)
    : HelpWindow(console, helpAttr, console.screen.SaveArea(HelpRect(console))) {}

HelpWindow::HelpWindow(Console& console, uint8_t helpAttr, SavedArea saved)
    : LineList(console, saved.rect.left, saved.rect.top, saved.rect.right, saved.rect.bottom,
               helpAttr, 15, 1),
      savedScreen(std::move(saved)) {}

HelpWindow::~HelpWindow() { screen().RestoreArea(savedScreen); }

void HelpWindow::AddHelpLines() {
  for (std::string_view line : kHelpLines) AddLine(line, attr);
  Reset();
}

void HelpWindow::Draw(int /*startRow*/) {
  LineList::Draw(3);
  Activate();
  screen().DrawFrame(rect, attr, attr, " Help ");
  console.keyboard.WaitKey();
  Deactivate();
}

void ShowHelp(Console& console, uint8_t helpAttr) {
  HelpWindow window(console, helpAttr);
  window.AddHelpLines();
  window.Draw(3);
}

}  // namespace tamrix
