/*
 * Sets up a Session on a virtual screen; Open must come before Start, viewer() and file(), which
 * dereference session.
 */
#include "app/headless_viewer.h"

#include <utility>

namespace tamrix {

HeadlessViewer::HeadlessViewer(Keyboard& keyboard, int columns, int rows,
                               std::function<uint64_t()> freeMemory)
    : screen(columns, rows), console{screen, keyboard, {}, std::move(freeMemory)} {}

Result<void> HeadlessViewer::Open(const std::string& name, const Settings& settings,
                                  std::optional<CodePage> charset) {
  // Destroys the old session first, so that it has ended before a new one is built.
  session.reset();
  session = std::make_unique<Session>(settings);
  return session->Open(name, charset);
}

Session::Started HeadlessViewer::Start(const Session::Hooks& hooks) {
  return session->Start(console, hooks);
}

}  // namespace tamrix
