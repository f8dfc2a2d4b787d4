// Packets (FTS-0001 type 2, and the 2+ and 2.2 kinds of it): a 58-byte
// header, then packed messages one after another up to a message type of 0.
#pragma once

#include <string_view>

#include "input/stores/store_damage.h"
#include "input/stores/store_file.h"
#include "input/stores/store_rendering.h"

namespace tamrix {

// The bytes a packet's recognition needs from its start.
inline constexpr size_t kPacketHeadBytes = 92;

// True when head (the file's first bytes) is a packet's: packet type 2 and,
// after the header, the end mark or a packed message of type 2 whose date
// field ends within its 20 bytes.
bool IsPacket(std::string_view head);

// Renders the packet's messages in their order, numbered on from the
// messages out has rendered; each message's area is the one its text's
// AREA line names. name (the packet's file name) is used in the words for
// damage: a message type other than 2, a header string without its NUL, a
// packet that ends inside a message (its text is shown as far as it goes)
// or without its end mark.
void ReadPacket(StoreFile& packet, std::string_view name, StoreRendering& out, StoreDamage& damage);

}  // namespace tamrix
