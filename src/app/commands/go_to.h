// G: a message by its number. "Go to:" asks for the number on the status
// bar (digits only, at most as many as the message count has); Enter
// shows that message in the full view (a number below 1 the first, one
// above the count the last), and in a selection the first position whose
// message number is at least the one typed (the last when none is). Esc or
// an empty field changes nothing.
#pragma once

#include "app/commands/command_context.h"

namespace tamrix {

// Whether the view moved.
bool GoToCommand(const CommandContext& context);

}  // namespace tamrix
