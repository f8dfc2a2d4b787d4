#include "app/program.h"

#include <string>

#include "app/screen_fit.h"
#include "app/usage.h"
#include "app/viewer.h"
#include "platform/cp866.h"
#include "platform/system_services.h"
#include "platform/terminal.h"

namespace tamrix {
namespace {

// Wildcards are not expanded: such a name is refused like a missing file.
bool HasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// The terminal's size is checked before anything is drawn on it.
bool ScreenFits(const Settings& settings) {
  int columns = 0;
  int rows = 0;
  if (!TerminalSize(columns, rows)) return true;  // Start reports a missing terminal
  const std::string reason = ScreenTooSmall(columns, rows, settings);
  if (reason.empty()) return true;
  WriteConsole("tamrix: " + reason + "\n");
  return false;
}

}  // namespace

int RunProgram(int argc, char** argv) {
  if (argc < 2) {
    ShowUsage();
    return 0;
  }
  Settings settings;
  ReadSettings(settings);
  const std::string name = argv[1];
  MessageFile file;
  if (HasWildcard(name) || !file.Open(name)) {
    ShowUsage();
    return 0;
  }
  if (!ScreenFits(settings)) return 0;
  Screen screen(80, 25);
  std::string reason;
  const auto terminal = Terminal::Start(screen, reason);
  if (!terminal) {
    WriteConsole("tamrix: " + reason + "\n");
    return 0;
  }
  Console console{screen, *terminal, {}, FreeMemory};
  Viewer viewer(console, settings, file, FoldString(name));
  viewer.Run();
  return 0;
}

}  // namespace tamrix
