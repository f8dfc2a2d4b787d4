// Mail bundles: archives (ZIP as a rule; 7z, RAR, LHA, CAB and tar too)
// whose members are packets, read with libarchive's own readers.
#pragma once

#include <cstdint>
#include <string_view>

#include "input/stores/store_damage.h"
#include "input/stores/store_rendering.h"
#include "platform/result.h"

namespace tamrix {

// The bytes the recognition of an archive needs from its start.
inline constexpr size_t kArchiveHeadBytes = 262;

// True when head (a file's first bytes) begins as one of those archives.
bool IsArchive(std::string_view head);

// Renders the packets among the members of the archive read from fd (from
// its start), each member's messages in turn, in the archive's order;
// members that are no packets are passed over. Returns the number of
// packets; an error when the archive cannot be read at all or libarchive
// cannot be loaded. A member that cannot be read to its end, or an archive
// that breaks off, is noted as damage; what was read of it is shown.
Result<uint64_t> ReadBundle(int fd, StoreRendering& out, StoreDamage& damage);

}  // namespace tamrix
