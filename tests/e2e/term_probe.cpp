// A test program for the terminal back end, driven by terminal_e2e.sh in a
// tmux pane. It draws known cells and reports every key it receives.
//
//   row 1       "PROBE pid=<pid> size=<columns>x<rows>"
//   rows 3-18   all 256 CP866 bytes, 16 x 16, from column 3 (byte = 16 * (row - 3) + column - 3)
//   row 20      "Ab" in each attribute of kSampleAttrs, from column 3, every 4 columns
//   row 21      bytes that would retitle the pane if they reached the terminal raw
//   row 23      "KEY <count> <code>" for the last key, the code in 4 hex digits
//   row 24      the last keys as "<code>/<1 if another key was waiting>", oldest first
//
// Keys: q ends, r redraws the byte grid in another attribute, c shows the
// cursor at row 22, column 5 or hides it again; a resize shows the new size
// and draws everything again.
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <string>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/terminal.h"

namespace tamrix {
namespace {

constexpr uint8_t kSampleAttrs[] = {0x00, 0x07, 0x18, 0x6E, 0x80, 0xFF, 0x0F, 0x70, 0x4E, 0x08};
constexpr size_t kHistory = 10;

std::string Printf(const char* format, unsigned a, unsigned b = 0) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return buffer;
}

void DrawGrid(Screen& screen, uint8_t attr) {
  for (int byte = 0; byte < 256; ++byte) {
    const std::string cell(1, static_cast<char>(byte));
    screen.WriteCells(cell, 3 + byte / 16, 3 + byte % 16, attr);
  }
}

void DrawAll(Screen& screen, uint8_t gridAttr) {
  screen.SetWindow(
      {1, 1, screen.Columns(), screen.Rows()});
  screen.ClearArea(0x07);
  const std::string title = "PROBE pid=" + std::to_string(getpid()) + " size=" +
                            Printf("%ux%u", static_cast<unsigned>(screen.Columns()),
                                   static_cast<unsigned>(screen.Rows()));
  screen.WriteCells(title, 1, 1, 0x07);
  DrawGrid(screen, gridAttr);
  for (size_t i = 0; i < sizeof kSampleAttrs; ++i) {
    screen.WriteCells("Ab", 20, 3 + 4 * static_cast<int>(i), kSampleAttrs[i]);
  }
  screen.WriteCells("\x1b]2;PWNED\x07", 21, 3, 0x07);
}

void ShowKey(Screen& screen, unsigned count, PcKey key, std::deque<std::string>& history) {
  screen.FillCells(screen.Columns(), ' ', 23, 1, 0x07);
  screen.WriteCells(Printf("KEY %u %04X", count, key), 23, 1, 0x07);
  std::string line;
  for (const std::string& entry : history) line += entry + " ";
  screen.FillCells(screen.Columns(), ' ', 24, 1, 0x07);
  screen.WriteCells(line, 24, 1, 0x07);
}

int Run() {
  Screen screen(80, 25);
  auto started = Terminal::Start(screen);
  if (!started) {
    std::fprintf(stderr, "term_probe: %s\n", started.error().Message().c_str());
    return 1;
  }
  const std::unique_ptr<Terminal> terminal = std::move(*started);
  terminal->SetResizeKeyEnabled(true);
  uint8_t gridAttr = 0x07;
  DrawAll(screen, gridAttr);
  std::deque<std::string> history;
  for (unsigned count = 1;; ++count) {
    const uint8_t ch = terminal->ReadKey();
    const PcKey key = ch != 0 ? ch : static_cast<PcKey>(terminal->ReadKey() << 8);
    if (key == 'q') return 0;
    const bool waiting = terminal->KeyWaiting();
    int columns = 0;
    int rows = 0;
    if (key == pc::kResize && terminal->TakeResize(columns, rows)) {
      screen.Resize(columns, rows);
      DrawAll(screen, gridAttr);
    }
    if (key == 'r') {
      gridAttr = gridAttr == 0x07 ? 0x1F : 0x07;
      DrawGrid(screen, gridAttr);
    }
    if (key == 'c' && screen.CursorVisible()) {
      screen.HideCursor();
    } else if (key == 'c') {
      screen.SetCursor(22, 5);
      screen.ShowCursor();
    }
    history.push_back(Printf("%04X/%u", key, waiting ? 1 : 0));
    if (history.size() > kHistory) history.pop_front();
    ShowKey(screen, count, key, history);
  }
}

}  // namespace
}  // namespace tamrix

int main() { return tamrix::Run(); }
