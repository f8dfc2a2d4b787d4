// How large a file system is and how much of it is still free.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tamrix {

struct DiskSpace {
  uint64_t size = 0;       // bytes the file system holds
  uint64_t available = 0;  // bytes still free to a user without privileges
};

// The figures of the file system path is on; none when it cannot be asked.
std::optional<DiskSpace> DiskSpaceAt(const std::string& path);

}  // namespace tamrix
