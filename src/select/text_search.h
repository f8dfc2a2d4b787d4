// The text search: every message body searched for a pattern, ignoring
// case, and the hits shown as the Searched selection.
#pragma once

#include <string_view>

#include "msgbase/message_entry.h"
#include "msgbase/message_file.h"
#include "select/command_context.h"
#include "select/find_folded.h"

namespace tamrix {

// Clears the entry's hit group, then sets HitFlag when one of its body
// lines (each cut to 255 characters) holds the folded pattern. Moves the
// file's read position. Returns whether HitFlag is set.
bool ScanBody(MessageEntry& entry, MessageFile& file, std::string_view pattern,
              const SkipTable& skipTable);

// The S command: prompts for a pattern and scans every message under a
// "Searching" box; with no hit (or after Esc in the box) asks whether to
// try again. Only in the full view (otherwise nothing happens). Returns
// true exactly when the Searched selection was entered: then current is its
// first hit and the view keeps searchPattern and skipTable for the
// highlighting. Otherwise the view is unchanged and the skip table released.
bool SearchCommand(const CommandContext& context);

}  // namespace tamrix
