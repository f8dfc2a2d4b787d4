// tamrix-replay: runs the viewer on a virtual screen with a scripted
// keyboard and prints the final screen, for tests, benchmarks and bug
// reports.
//
//   tamrix-replay [--size COLSxROWS] [--keys FILE | --keys-text "..."] [--attrs] DUMP
//
// The screen printed is the one shown when the script ran out of keys (or
// when the viewer quit, if that came first). Then the time taken by
// loading, linking and the key script.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <sstream>
#include <string>

#include "app/headless_viewer.h"
#include "app/key_script.h"
#include "app/screen_fit.h"
#include "platform/scripted_keyboard.h"
#include "platform/system_services.h"

namespace {

using tamrix::Screen;

// The defaults hold where an option is absent; the dump is the one thing that must be named.
struct Options {
  int columns = 80;
  int rows = 25;
  std::string keys;
  bool attrs = false;
  std::optional<tamrix::CodePage> charset;  // detected when not named
  std::string dump;
};

int Usage() {
  std::cerr << "usage: tamrix-replay [--size COLSxROWS] [--keys FILE | --keys-text \"...\"] "
               "[--attrs] [--charset NAME] DUMP\n";
  return 2;
}

// Gives nullopt for arguments it cannot use, and Replay then prints the usage. An option at the
// end without its value falls through to the last else, as do an unknown option and a second dump
// name. Of --keys and --keys-text the later one wins.
std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--size" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &options.columns, &options.rows) != 2) return std::nullopt;
    } else if (arg == "--keys" && hasValue) {
      std::ifstream in(argv[++i]);
      if (!in) return std::nullopt;
      std::stringstream text;
      // An empty file adds nothing here and leaves keys empty, a script without keys.
      text << in.rdbuf();
      options.keys = text.str();
    } else if (arg == "--keys-text" && hasValue) {
      options.keys = argv[++i];
    } else if (arg == "--charset" && hasValue) {
      options.charset = tamrix::ParseCodePage(argv[++i]);
      if (!options.charset) return std::nullopt;
    } else if (arg == "--attrs") {
      options.attrs = true;
    } else if (options.dump.empty() && arg.rfind("--", 0) != 0) {
      options.dump = arg;
    } else {
      return std::nullopt;
    }
  }
  if (options.dump.empty()) return std::nullopt;
  return options;
}

// Rows and columns count from 1. With attrs a second block follows, two hex digits for a cell, so
// 80 columns give 160 digits a row.
std::string Snapshot(const Screen& screen, bool attrs) {
  std::string out;
  for (int row = 1; row <= screen.Rows(); ++row) out += screen.RowText(row) + "\n";
  if (!attrs) return out;
  out += "attributes:\n";
  for (int row = 1; row <= screen.Rows(); ++row) {
    for (int col = 1; col <= screen.Columns(); ++col) {
      char hex[3];
      std::snprintf(hex, sizeof(hex), "%02X", screen.At(row, col).attr);
      out += hex;
    }
    out += "\n";
  }
  return out;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Options, key script, settings and size are checked before the viewer is built; a failure in one
// of them, or in opening the dump, returns 2. The settings are read before the size check because
// it needs them.
int Replay(int argc, char** argv) {
  const auto options = ParseOptions(argc, argv);
  if (!options) return Usage();
  const auto keys = tamrix::ParseKeyScript(options->keys);
  if (!keys) {
    std::cerr << "tamrix-replay: " << keys.error().Message() << "\n";
    return 2;
  }
  tamrix::Settings settings;
  if (const auto read = tamrix::ReadSettings(settings); !read) {
    std::cerr << "tamrix-replay: " << read.error().what << "\n";
    return 2;
  }
  const std::string tooSmall = tamrix::ScreenTooSmall(options->columns, options->rows, settings);
  if (!tooSmall.empty()) {
    std::cerr << "tamrix-replay: " << tooSmall << "\n";
    return 2;
  }
  // Declared before headless, which is given it, and so destroyed after it.
  tamrix::ScriptedKeyboard keyboard;
  tamrix::HeadlessViewer headless(keyboard, options->columns, options->rows, tamrix::FreeMemoryEverySecond());
  if (const auto opened = headless.Open(options->dump, settings, options->charset); !opened) {
    std::cerr << "tamrix-replay: cannot open " << options->dump << ": " << opened.error().Message() << "\n";
    return 2;
  }
  const Screen& screen = headless.screen;
  std::string finalScreen;
  // Copied when the keys run out, since what the viewer does after that could still change the
  // screen.
  keyboard.OnExhausted([&] { finalScreen = Snapshot(screen, options->attrs); });

  auto start = std::chrono::steady_clock::now();
  double loadTime = 0;
  double linkTime = 0;
  double keyTime = 0;
  // Returns the time since the last lap and starts the next, so the three times do not overlap.
  // Pushing the keys counts towards the third.
  const auto lap = [&start] {
    const double seconds = Seconds(start);
    start = std::chrono::steady_clock::now();
    return seconds;
  };
  // The keys are typed once the viewer is ready: the progress boxes of
  // loading and linking would read and drop keys typed ahead.
  const tamrix::Session::Hooks hooks{
      [&] { loadTime = lap(); },
      [&] {
        linkTime = lap();
        for (const tamrix::PcKey key : *keys) keyboard.Push(key);
      }};
  // If Start ends in another way, BrowseLoop is skipped and keyTime stays 0, yet the screen and
  // the times are still printed.
  if (headless.Start(hooks) == tamrix::Session::Started::Ready) {
    headless.viewer().BrowseLoop();
    keyTime = lap();
  }
  // Empty means that the handler did not run, because a snapshot has at least a line end for each
  // row.
  if (finalScreen.empty()) finalScreen = Snapshot(screen, options->attrs);
  std::cout << finalScreen;
  std::printf("messages %d; loading %.6f s; linking %.6f s; keys %zu in %.6f s\n",
              headless.viewer().view().Messages().Count(), loadTime, linkTime, keys->size(), keyTime);
  // The note goes to the error stream, which leaves the standard output to the screen and the
  // times.
  const std::string& note = headless.session->note();
  if (!note.empty()) std::cerr << "tamrix-replay: " << options->dump << ": " << note << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Running out of memory ends with exit code 1, apart from the 2 of a refused run.
  try {
    return Replay(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cerr << "tamrix-replay: out of memory\n";
    return 1;
  }
}
