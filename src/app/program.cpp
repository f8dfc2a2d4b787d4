#include "app/program.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/areas/area_browser.h"
#include "app/areas/area_names.h"
#include "app/command_line.h"
#include "app/dump_state.h"
#include "app/screen_fit.h"
#include "app/session.h"
#include "app/usage.h"
#include "platform/byte_amount.h"
#include "platform/code_page.h"
#include "platform/system_services.h"
#include "platform/terminal.h"

namespace tamrix {
namespace {

// Wildcards are not expanded: a name with one that names no file is
// refused as a file mask; a file whose name holds one opens as any other.
bool IsFileMask(const std::string& name) {
  return name.find_first_of("*?") != std::string::npos && !FileExists(name);
}

// One line of why, then the usage text, on standard error.
int Refuse(const std::string& reason, int status) {
  WriteConsole("tamrix: " + reason + "\n" + UsageText(ProgramOptions()));
  return status;
}

// Writes what --help or --version shows; a failure to write it (a full
// disk, a closed pipe) is an error, said on standard error.
int Answer(const std::string& text) {
  if (WriteOutput(text)) return kExitSuccess;
  WriteConsole("tamrix: write error: " + std::string(std::strerror(errno)) + "\n");
  return kExitFailure;
}

// Runs run on the real terminal, its size checked before anything is
// drawn; false when no terminal could be started. run ends what it drew
// before it returns or throws (std::bad_alloc from a pass that found no
// memory), while the terminal is still there.
bool RunOnTerminal(const Settings& settings, const std::function<void(Console&)>& run) {
  Screen screen(80, 25);
  const auto terminal = Terminal::Start(screen, [&settings](int columns, int rows) {
    return ScreenTooSmall(columns, rows, settings);
  });
  if (!terminal) {
    WriteConsole("tamrix: " + terminal.error().Message() + "\n");
    return false;
  }
  Console console{screen, **terminal, {}, FreeMemoryEverySecond()};
  run(console);
  return true;
}

// Each line on standard error; the exit status of a run that had them to tell.
int Tell(const std::vector<std::string>& notes) {
  for (const std::string& note : notes) WriteConsole("tamrix: " + note + "\n");
  return notes.empty() ? kExitSuccess : kExitFailure;
}

// Several dumps, or a folder of them: the area list.
int RunAreas(std::vector<AreaName> areas, const Settings& settings,
             std::optional<CodePage> charset, StateStore& states) {
  std::vector<std::string> notes;
  try {
    if (!RunOnTerminal(settings, [&](Console& console) {
          notes = BrowseAreas(console, settings, std::move(areas), charset, &states);
        })) {
      return kExitFailure;
    }
  } catch (const std::bad_alloc&) {
    WriteConsole("tamrix: out of memory\n");
    return kExitFailure;
  }
  notes.insert(notes.end(), states.Notes().begin(), states.Notes().end());
  return Tell(notes);
}

}  // namespace

int RunProgram(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
  const Result<CommandLine> parsed = ParseArguments(args, ProgramOptions());
  if (!parsed) return Refuse(parsed.error().Message(), kExitUsage);
  const CommandLine& line = *parsed;
  if (line.request == CommandLine::Request::Help) return Answer(HelpText(ProgramOptions()));
  if (line.request == CommandLine::Request::Version) {
    return Answer("tamrix " + std::string(kVersion) + "\n");
  }
  if (line.fileNames.empty()) return Refuse("no file named", kExitUsage);
  std::optional<CodePage> charset;
  if (line.charset && !(charset = ParseCodePage(*line.charset))) {
    return Refuse("unknown code page '" + *line.charset + "' (known: " +
                      std::string(kCodePageNames) + ")",
                  kExitUsage);
  }
  Settings settings;
  if (const Result<void> read = ReadSettings(settings); !read) {
    WriteConsole("tamrix: " + read.error().what + "\n");
    return kExitUsage;
  }
  if (line.maxCopy && !(settings.maxCopy = ParseByteAmount(*line.maxCopy))) {
    return Refuse("--max-copy: a size is a number of bytes, with K, M, G or T after it (20G)",
                  kExitUsage);
  }
  StateStore states = StateStore::FromEnvironment(line.noState);
  if (line.fileNames.size() > 1 || IsFolderOfAreas(line.fileNames.front())) {
    std::vector<AreaName> areas = ListAreas(line.fileNames);
    if (areas.empty()) {
      return Refuse(line.fileNames.front() + ": no dump or message store in it", kExitFailure);
    }
    return RunAreas(std::move(areas), settings, charset, states);
  }
  const std::string& name = line.fileNames.front();
  if (IsFileMask(name)) return Refuse(name + ": file masks are not supported", kExitFailure);
  Session session(settings);
  session.KeepStateIn(states);
  if (const Result<void> opened = session.Open(name, charset); !opened) {
    return Refuse(name + ": " + opened.error().Message(), kExitFailure);
  }
  try {
    const bool ran = RunOnTerminal(settings, [&session](Console& console) {
      try {
        session.Run(console);
      } catch (const std::bad_alloc&) {
        session.End();  // before the console goes
        throw;
      }
      session.End();
    });
    if (!ran) return kExitFailure;
  } catch (const std::bad_alloc&) {
    // A pass that found no memory; the screen is back.
    WriteConsole("tamrix: " + name + ": out of memory\n");
    return kExitFailure;
  }
  // Said once the screen is back.
  for (const std::string& note : states.Notes()) WriteConsole("tamrix: " + note + "\n");
  if (session.note().empty()) return kExitSuccess;
  return Tell({name + ": " + session.note()});
}

}  // namespace tamrix
