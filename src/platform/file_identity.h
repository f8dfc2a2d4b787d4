// A file's identity on the system (device and inode), by which it is
// recognised under any name or link.
#pragma once

#include <sys/types.h>

namespace tamrix {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;

  bool operator==(const FileIdentity&) const = default;
};

}  // namespace tamrix
