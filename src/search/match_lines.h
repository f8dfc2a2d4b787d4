// The lines of a body that hold a match of the search pattern, found from
// a given line on or back from it: the lines the highlight marks, a match
// counting when it lies within a line's first 255 characters (as a hit of
// the search does). The body's line table finds where a line starts.
#pragma once

#include <cstdint>

#include "msgbase/line_table.h"
#include "msgbase/message_file.h"
#include "search/message_search.h"

namespace tamrix {

// The first line from `from` to `last` (1-based lines of the body table
// covers) that holds a match, or 0. The lines are read through text when
// it is given (a message in a page of its own), on the calling thread.
int32_t NextMatchLine(MessageFile& file, LineTable& table, const MessageSearch& search,
                      int32_t from, int32_t last, MessageText* text = nullptr);

// The last line before `before` that holds a match, or 0. Scans back a
// stretch of the table's spacing at a time.
int32_t PreviousMatchLine(MessageFile& file, LineTable& table, const MessageSearch& search,
                          int32_t before, MessageText* text = nullptr);

}  // namespace tamrix
