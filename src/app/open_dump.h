// The named dump made ready and opened for reading, under the viewer's
// "Loading" box.
#pragma once

#include <string>

#include "input/dump_input.h"
#include "msgbase/message_file.h"
#include "platform/abort_poll.h"

namespace tamrix {

// Prepares input (poll as for DumpInput::Prepare) and opens file over the
// result. False when there is nothing to view (aborted or failed). note
// gets what the user must be told afterwards: why it failed, or the
// damage; empty when all went well or it was aborted.
bool OpenDump(DumpInput& input, MessageFile& file, const AbortPoll& poll, std::string& note);

}  // namespace tamrix
