// The whole viewer on a virtual screen over one dump, driven by a stream of
// keys, with the view's invariants checked whenever the viewer reads a key.
#pragma once

#include <functional>
#include <string>

#include "msgbase/settings.h"
#include "platform/scripted_keyboard.h"

namespace tamrix::robustness {

// Supplies the keys of a run: pushes the next key (or a resize) into the
// keyboard and returns true, or returns false once the run's keys are used up.
using KeySource = std::function<bool(ScriptedKeyboard&)>;

struct ViewerCase {
  std::string dumpPath;  // alone in its folder: saves are written beside it
  Settings settings;
  int columns = 80;
  int rows = 25;
};

// Opens the dump as the program does (its page named CP866), loads and
// links it and browses with the keys; when the browse loop
// ends before the keys do (Esc, Alt-X), browsing starts again. At every key
// read: 0 <= current < count; viewMode is All exactly when there are no
// results; count is the number of messages or of results; results ascend
// and name messages; caption fits the view; bookmark is -1 or a position;
// markedCount is the number of marked messages; a visible cursor lies on the
// screen. The thread links are checked once after linking; at the end no
// selection is left, the screen is blank with the cursor shown, and the
// dump is byte-identical. Once the keys are used up the viewer must end on
// Esc. The current directory is the dump's folder during the run; saved
// files there that grow beyond a few megabytes are deleted on the way.
// Returns the first failure, empty when there was none. A case whose screen
// is too small for the layout is not run (and not a failure).
std::string CheckViewer(const ViewerCase& run, const KeySource& keys);

}  // namespace tamrix::robustness
