// The viewer without a terminal: a virtual screen, a keyboard that is not a
// terminal (scripted keys) and the message file, with the viewer over them.
// The replay driver, the tests and the benchmarks set the viewer up
// through it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/viewer.h"
#include "msgbase/message_file.h"
#include "msgbase/settings.h"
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

  // Opens the message file; false when it cannot be opened.
  bool Open(const std::string& path);
  // Destroys the viewer there is and makes a new one over the open file,
  // its title bar showing shownName.
  Viewer& NewViewer(const Settings& settings, std::string_view shownName);

  Screen screen;
  Console console;
  MessageFile file;
  std::unique_ptr<Viewer> viewer;
};

}  // namespace tamrix
