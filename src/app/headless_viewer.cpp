/*
 * Joins screen, keyboard and message file into a console for a viewer.
 */
#include "app/headless_viewer.h"

#include <utility>

namespace tamrix {

HeadlessViewer::HeadlessViewer(Keyboard& keyboard, int columns, int rows,
                               std::function<uint64_t()> freeMemory)
    : screen(columns, rows), console{screen, keyboard, {}, std::move(freeMemory)} {}

bool HeadlessViewer::Open(const std::string& path) { return file.Open(path); }

Viewer& HeadlessViewer::NewViewer(const Settings& settings, std::string_view shownName) {
  // Destroys the old viewer first, so that two do not share the console.
  viewer.reset();
  viewer = std::make_unique<Viewer>(console, settings, file, shownName);
  return *viewer;
}

}  // namespace tamrix
