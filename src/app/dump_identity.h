// What tells a dump file apart from the same name holding something else:
// its real path, size, modification time, device and inode, and a checksum
// of its first and last 64 KB (an edit that keeps the size and the time,
// as an appended message in place of a cut one, still shows there).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/result.h"

namespace tamrix {

struct DumpIdentity {
  std::string path;  // absolute, links resolved
  uint64_t size = 0;
  int64_t modified = 0;  // nanoseconds since 1970
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t checksum = 0;

  bool operator==(const DumpIdentity&) const = default;
};

// The bytes at each end of the file the checksum covers.
inline constexpr uint64_t kChecksumSpan = 64 * 1024;

// The identity of the file name names now; nullopt for standard input
// ("-") and for what is not a regular file (a pipe, a device), which are
// read once into a temporary image and have no lasting identity.
Result<std::optional<DumpIdentity>> IdentifyDump(const std::string& name);

}  // namespace tamrix
