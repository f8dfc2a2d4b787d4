/*
 * Multiplies statvfs's block counts by f_frsize, their unit, widening first so the products are
 * computed in 64 bits.
 */
#include "platform/disk_space.h"

#include <sys/statvfs.h>

namespace tamrix {

std::optional<DiskSpace> DiskSpaceAt(const std::string& path) {
  struct statvfs st {};
  if (statvfs(path.c_str(), &st) != 0) return std::nullopt;
  return DiskSpace{uint64_t{st.f_blocks} * st.f_frsize, uint64_t{st.f_bavail} * st.f_frsize};
}

}  // namespace tamrix
