// The viewer without a terminal: a virtual screen and a keyboard that is
// not a terminal (scripted keys) as the console, handed to a Session as
// the program hands it the real terminal. The replay driver, the tests and
// the benchmarks run the viewer through it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/session.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/screen.h"

namespace tamrix {

class HeadlessViewer {
 public:
  // A columns x rows screen read through keyboard, which must outlive it;
  // freeMemory gives the title bar's figure.
  HeadlessViewer(Keyboard& keyboard, int columns, int rows,
                 std::function<uint64_t()> freeMemory);

  // Ends the session there is and opens name for a new one (as
  // Session::Open), to be viewed with settings.
  Result<void> Open(const std::string& name, const Settings& settings = Settings{},
                    std::optional<CodePage> charset = std::nullopt);
  // Starts the session on the virtual screen (as Session::Start).
  Session::Started Start(const Session::Hooks& hooks = {});

  Viewer& viewer() { return session->viewer(); }
  MessageFile& file() { return session->file(); }

  Screen screen;
  Console console;
  std::unique_ptr<Session> session;
};

}  // namespace tamrix
