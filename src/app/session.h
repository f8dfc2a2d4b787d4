// One viewing of one dump, from the name the user gave to the browse loop:
// the dump made ready to be read (a stream read to its end, decompressed,
// converted to CP866), the message file over it and the viewer, started
// under the "Loading" and "Linking" boxes. The program runs it on the real
// terminal; the replay driver, the tests and the benchmarks on a virtual
// screen with scripted keys: they differ only in the console they hand it.
//
// Use:
//   Session session(settings);
//   if (auto opened = session.Open(name, charset); !opened) { report opened.error(); }
//   ... start a console ...
//   session.KeepStateIn(store);  // optional: where the user left it
//   session.Run(console);  // loads, links and browses until the user quits
//   session.End();         // before the console goes
//   if (!session.note().empty()) { tell the user }
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/dump_state.h"
#include "app/viewer.h"
#include "input/dump_input.h"
#include "msgbase/message_file.h"
#include "msgbase/settings.h"
#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/result.h"

namespace tamrix {

class Session {
 public:
  explicit Session(const Settings& settings);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Opens name ("-" is standard input) without reading it yet, so that a
  // name that cannot be opened is refused before any console starts. A
  // message store is read with the default layout (WithDefaultLayout).
  // charset names the dump's code page; without it the page is detected.
  Result<void> Open(const std::string& name, std::optional<CodePage> charset = std::nullopt);

  // Remembers where the user leaves this dump in store, which must outlive
  // the session: Start restores the state kept for it once the dump is
  // loaded and linked, when the dump is the one it was kept for, and End
  // keeps the state again after a start that was Ready. Before Start.
  void KeepStateIn(StateStore& store) { store_ = &store; }

  // How a start ended.
  enum class Started {
    Ready,    // loaded and linked: the browse loop may begin
    Aborted,  // Esc stopped the loading: there is nothing to browse
    Failed,   // the dump could not be made ready (note() tells why)
  };
  // What Start calls on its way.
  struct Hooks {
    std::function<void()> loaded;  // once loading ended, aborted or not
    std::function<void()> ready;   // once linked, before Start returns Ready
  };
  // Once, after Open: builds the viewer on console (its title bar showing
  // the name, "-" as <stdin>), makes the dump ready and indexes it under
  // the "Loading" box, shows the full view and links the threads under the
  // "Linking" box (Esc there leaves threads unlinked).
  Started Start(Console& console, const Hooks& hooks = {});
  // Starts, then browses until the user quits.
  void Run(Console& console);
  // Ends the viewer (its console's screen cleared, the cursor shown) and
  // closes the message file; the console may go afterwards. Keeps the
  // dump's state first (see KeepStateIn).
  void End();

  // After Start, until End.
  bool HasViewer() const { return viewer_ != nullptr; }
  // The highest message number (1-based) shown in this viewing or the
  // earlier ones kept; 0 for none.
  int64_t HighestShown() const;
  Viewer& viewer() { return *viewer_; }
  MessageFile& file() { return file_; }
  // What the user is told once the screen is back: why the dump could not
  // be made ready, or the damage that cut it short; empty otherwise.
  const std::string& note() const { return note_; }

 private:
  // Makes the dump ready and opens the message file over it.
  Started Prepare(const AbortPoll& poll);
  // Puts the kept state back into the viewer just started.
  void RestoreState();
  // Keeps the viewer's state in the store, once.
  void KeepState();

  Settings settings_;
  std::string name_;
  DumpInput input_;
  MessageFile file_;
  std::unique_ptr<Viewer> viewer_;
  std::string note_;
  StateStore* store_ = nullptr;
  std::optional<DumpState> kept_;  // loaded at Start
  int64_t highestKept_ = 0;        // the highest message shown in earlier viewings
  bool ready_ = false;             // Start ended Ready and the state is not kept yet
};

}  // namespace tamrix
