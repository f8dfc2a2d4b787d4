// How far a temporary copy of the input may grow: never past the most that
// is set for it, and, once it is on disk, never so far that its file
// system keeps less than a margin free (a twentieth of its size, and at
// least 1 GB), so that a stream without end (/dev/zero) or a dump that
// expands without measure stops with a reason before the disk is full.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/disk_space.h"
#include "platform/result.h"
#include "platform/scratch_file.h"

namespace tamrix {

class CopyLimit {
 public:
  static constexpr uint64_t kLeastFree = uint64_t{1} << 30;
  static constexpr uint64_t kFreeShare = 20;  // the margin is at least size / kFreeShare
  // The figures of the file system a directory is on (DiskSpaceAt; a test
  // hands its own).
  using SpaceAt = std::function<std::optional<DiskSpace>(const std::string& directory)>;

  // most: the bytes a copy may hold; none for no limit but the disk's.
  explicit CopyLimit(std::optional<uint64_t> most = std::nullopt, SpaceAt spaceAt = DiskSpaceAt);

  // Whether bytes more may be added to scratch; else the error that stops
  // the copy and says why. A file system that cannot be asked sets no
  // margin.
  Result<void> Allows(const ScratchFile& scratch, uint64_t bytes) const;

 private:
  std::optional<uint64_t> most_;
  SpaceAt spaceAt_;
};

}  // namespace tamrix
