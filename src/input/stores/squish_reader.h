// Squish bases (AREA.sqd): a 256-byte base header, then frames, each a
// 28-byte frame header and its bytes; the messages are the chain of frames
// from the header's first message frame.
#pragma once

#include <string_view>

#include "input/stores/store_damage.h"
#include "input/stores/store_file.h"
#include "input/stores/store_rendering.h"

namespace tamrix {

inline constexpr size_t kSquishHeadBytes = 256;

// True when head (the .sqd's first bytes) is a Squish base header: its
// length field 256 and its frame header size 28.
bool IsSquishBase(std::string_view head);

// Renders the messages of the frame chain in chain order, numbered from 1,
// all in area; frames that are not messages are passed over. The chain is
// read as far as it can be trusted: a frame outside the file, a frame
// without the frame id, or a chain that comes back to a frame already read
// ends it, noted as damage; a message longer than its frame or the file is
// shown as far as it goes and noted.
void ReadSquishBase(StoreFile& sqd, std::string_view area, StoreRendering& out,
                    StoreDamage& damage);

}  // namespace tamrix
