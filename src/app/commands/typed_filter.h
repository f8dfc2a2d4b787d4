// Alt-F, Alt-T and Alt-J: the same-field filters by a typed text. The
// prompt ("From:", "To:", "Subj:") starts with the current message's field
// value; Enter selects every message whose field value holds the typed
// text anywhere, folded as the search folds it (for Subj, leading "Re:"
// prefixes of the typed text are dropped as the field value drops them).
// The selection is a filter's: Filtered, its current message the first hit
// at or after the one shown (the last hit when none is). No hit asks
// whether to try again; Esc or an empty field changes nothing.
#pragma once

#include "app/commands/command_context.h"
#include "msgbase/field_value.h"

namespace tamrix {

// Only in the full view. True exactly when the Filtered selection was
// entered.
bool TypedFilterCommand(FieldKind kind, const CommandContext& context);

}  // namespace tamrix
