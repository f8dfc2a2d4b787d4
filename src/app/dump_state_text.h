// The text of a kept dump state, one "name value" line each after a version
// line:
//
//   tamrix state 1
//   path /home/user/echo/ru.fidonet.msg   (a backslash as \\, control characters as \xHH)
//   size 1048576
//   mtime 1767139200123456789     (nanoseconds since 1970)
//   device 2049
//   inode 131073
//   checksum 84c2f3a90b1d6e57     (of the first and last 64 KB)
//   messages 3120
//   shown 12
//   highest 40
//   bookmark 0
//   marks 3 7-9 12
//
// Read strictly: every line in this order and no other, numbers in plain
// decimal, message numbers within the count, mark runs ascending and apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/dump_identity.h"
#include "app/dump_state.h"
#include "platform/result.h"

namespace tamrix {

// The largest state file read: a file beyond it is taken as damaged.
inline constexpr size_t kStateTextCap = 8u * 1024 * 1024;

struct KeptState {
  DumpIdentity identity;
  DumpState state;
};

std::string FormatState(const KeptState& kept);
// The state in text; an error naming the first line that is wrong.
Result<KeptState> ParseState(std::string_view text);

}  // namespace tamrix
