// The same-field filters: the full view narrowed to the messages with the
// same sender, recipient or subject as the message on screen.
#pragma once

#include <string_view>

#include "msgbase/field_value.h"
#include "msgbase/message_entry.h"
#include "msgbase/message_file.h"
#include "msgbase/settings.h"
#include "select/command_context.h"
#include "select/find_folded.h"

namespace tamrix {

// Clears the entry's hit group, then sets HitFlag when its field value of
// that kind holds the pattern (a field value of the same kind: so exactly
// when the two are equal). Moves the file's read position. Returns whether
// HitFlag is set.
bool FieldMatches(FieldKind kind, std::string_view pattern, MessageEntry& entry, MessageFile& file,
                  const Settings& settings, const SkipTable& skipTable);

// The F, T and J commands: every message compared with the current one
// under a "Searching" box. Only in the full view (otherwise nothing
// happens). Returns true exactly when the Filtered selection was entered,
// with the message that was shown as its current one; after Esc in the box
// the view is unchanged and the skip table released.
bool FilterCommand(FieldKind kind, const CommandContext& context);

}  // namespace tamrix
