/*
 * Decides, before bytes are added to a temporary copy, whether the set maximum and then the disk's
 * free space leave room.
 */
#include "input/copy_limit.h"

#include <algorithm>
#include <utility>

#include "platform/byte_amount.h"

namespace tamrix {

CopyLimit::CopyLimit(std::optional<uint64_t> most, SpaceAt spaceAt)
    : most_(most), spaceAt_(std::move(spaceAt)) {}

Result<void> CopyLimit::Allows(const ScratchFile& scratch, uint64_t bytes) const {
  const uint64_t after = scratch.Size() + bytes;
  if (most_ && after > *most_) {
    return Error{"the temporary copy would pass its limit of " + FormatByteAmount(*most_)};
  }
  if (!scratch.OnDiskAfter(bytes)) return {};
  const std::string directory = ScratchFile::Directory();
  const std::optional<DiskSpace> space = spaceAt_(directory);
  if (!space) return {};
  // A 100 GiB disk gives a margin of 5 GiB; below 20 GiB the minimum of 1 GiB decides.
  const uint64_t margin = std::max(kLeastFree, space->size / kFreeShare);
  // A copy still in memory moves to disk whole.
  const uint64_t needed = scratch.OnDisk() ? bytes : after;
  // The first test keeps the unsigned subtraction from wrapping when less than the margin is free.
  if (space->available >= margin && space->available - margin >= needed) return {};
  return Error{"the temporary copy stops at " + FormatByteAmount(scratch.Size()) +
               ": more would leave less than " + FormatByteAmount(margin) + " free on the disk of " +
               directory};
}

}  // namespace tamrix
