// The text search command: its prompt, its pass over every message body
// under a progress box, its questions, and the hits shown as the Searched
// selection. MessageSearch and BatchSearch do the scanning.
#pragma once

#include <string>
#include <string_view>

#include "app/commands/command_context.h"

namespace tamrix {

// The S command: prompts for a pattern and scans every message under a
// "Searching" box; with no hit (or after Esc in the box) asks whether to
// try again. Only in the full view (otherwise nothing happens). Returns
// true exactly when the Searched selection was entered: then current is its
// first hit and the view keeps the search pattern and its skip table for
// the highlighting. Otherwise the view is unchanged and the skip table released.
bool SearchCommand(const CommandContext& context);

// The scan of the S command for pattern (as the prompt gives it), without
// the prompt and the questions: true when the Searched selection was
// entered; otherwise why says what happened ("Not found", "Search
// aborted") and the view is unchanged. Only in the full view.
bool SearchFor(const CommandContext& context, std::string pattern, std::string_view& why);

}  // namespace tamrix
