/*
 * Reads a key and folds it for comparison with command keys.
 */
#include "ui/key_code.h"

namespace tamrix {

KeyCode ReadKeyCode(Keyboard& keyboard) { return KeyCode::Of(keyboard.ReadPcKey()); }

}  // namespace tamrix
