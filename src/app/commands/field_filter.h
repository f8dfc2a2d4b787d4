// The same-field filter commands: the full view narrowed, after a pass
// under a progress box, to the messages with the same sender, recipient or
// subject as the message on screen. FieldSelector makes the comparison.
#pragma once

#include "app/commands/command_context.h"
#include "msgbase/field_value.h"

namespace tamrix {

// The F, T and J commands: every message compared with the current one
// under a "Searching" box. Only in the full view (otherwise nothing
// happens). Returns true exactly when the Filtered selection was entered,
// with the message that was shown as its current one; after Esc in the box
// the view is unchanged and the skip table released.
bool FilterCommand(FieldKind kind, const CommandContext& context);

}  // namespace tamrix
