// The lines hidden with kludges in the stretches of a line table (the
// lines from one of its marks to the next), counted on several threads,
// so that a long body's shown lines are numbered without reading its
// lines one at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "msgbase/line_table.h"
#include "msgbase/message_file.h"
#include "platform/abort_poll.h"

namespace tamrix {

// Sets hidden[k - first] to the number of hidden lines from mark k up to
// mark k + 1 of table, for every k in [first, last) (last below the
// marks found). Runs on the table's fill threads, each taking a run of
// stretches at a time; polls first and then about once a millisecond,
// and returns false (the counts unfinished) once the poll returns true.
// What a thread throws is thrown here once they are all done.
bool CountHiddenLines(const MessageFile& file, const LineTable& table, size_t first, size_t last,
                      std::vector<int32_t>& hidden, const AbortPoll& poll);

}  // namespace tamrix
