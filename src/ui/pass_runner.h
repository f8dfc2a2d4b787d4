// Passes over all messages under a progress box: loading, linking,
// searching, filtering and building the contents list. The box is shown
// while the pass runs, and Esc there stops it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/abort_poll.h"
#include "platform/console.h"
#include "ui/progress_box.h"

namespace tamrix {

// Runs pass under a box showing caption, handing it the box's poll. Returns
// whether Esc stopped it. With amount, the box shows how much the pass has
// made (see ProgressBox).
bool RunPass(Console& console, std::string_view caption, uint8_t attr,
             const std::function<void(const AbortPoll& poll)>& pass,
             const ProgressBox::AmountSource& amount = {});

// For a pass that also reads within long messages: it gets the box's poll
// for each message and, for each read within one message, the box's
// PollBytes. Returns whether Esc stopped it.
bool RunChunkedPass(Console& console, std::string_view caption, uint8_t attr,
                    const std::function<void(const AbortPoll& poll, const AbortPoll& bytePoll)>& pass);

// The plain pass: step(i) for i from 0 to count - 1, polling after each.
// Returns whether Esc stopped it (then after the step that saw it).
bool RunPassOver(Console& console, std::string_view caption, uint8_t attr, int count,
                 const std::function<void(int index)>& step);

// For a pass that may be short: runs pass (which returns whether it
// finished) without a box at first, and when it has not finished once
// quietFor has passed, runs it again under a box showing caption; it then
// carries on where it stopped. Returns whether Esc stopped it.
bool RunPassIfLong(Console& console, std::string_view caption, uint8_t attr,
                   std::chrono::milliseconds quietFor,
                   const std::function<bool(const AbortPoll& poll)>& pass);

}  // namespace tamrix
