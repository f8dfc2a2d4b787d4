// JAM bases: AREA.jhr holds a 1024-byte base header and then one header
// per message (a fixed part and its subfields), AREA.jdt the texts.
#pragma once

#include <string_view>

#include "input/stores/store_damage.h"
#include "input/stores/store_file.h"
#include "input/stores/store_rendering.h"

namespace tamrix {

inline constexpr size_t kJamHeadBytes = 8;

// True when head (the .jhr's first bytes) begins with the signature "JAM\0".
bool IsJamBase(std::string_view head);

// Renders the messages of the headers in .jhr order, all in area, with
// their texts from jdt (none: the base has no text file, which is noted);
// deleted messages are passed over. The subfields become the header lines
// (sender, recipient, subject, addresses), kludges (MSGID, REPLY, PID,
// Via, FLAGS, TZUTC and the others, in their order) and, after the text,
// the SEEN-BY and PATH lines. A header where none is expected, a subfield
// length that lies or a text beyond the .jdt is noted as damage; the
// headers are then looked for again from there on.
void ReadJamBase(StoreFile& jhr, StoreFile* jdt, std::string_view area, StoreRendering& out,
                 StoreDamage& damage);

}  // namespace tamrix
