// Whether a message's header field holds a value: the comparison the
// same-field filters make for every message, and the read of one value
// that costs a few bytes instead of a buffer of the file.
#pragma once

#include <string>
#include <string_view>

#include "msgbase/field_value.h"
#include "msgbase/message_entry.h"
#include "msgbase/message_file.h"
#include "msgbase/settings.h"
#include "search/find_folded.h"

namespace tamrix {

// Clears the entry's hit group, then sets HitFlag when its field value of
// that kind holds the pattern (a field value of the same kind: so exactly
// when the two are equal). Moves the file's read position. Returns whether
// HitFlag is set. text as for FieldValue.
bool FieldMatches(FieldKind kind, std::string_view pattern, MessageEntry& entry, MessageFile& file,
                  const Settings& settings, const SkipTable& skipTable,
                  MessageText* text = nullptr);

// The field value of entry as FieldValue gives it, read from the few
// bytes at its headerPos that hold the header lines of nearly every
// message (straight from the file's source, past its buffer); when the
// field line does not end within them, through the file, which moves its
// read position. A message that pages gives a page of its own is read
// through the file and converted (each thread keeps its own converters).
void ReadFieldValue(FieldKind kind, const MessageEntry& entry, MessageFile& file,
                    const Settings& settings, std::string& value,
                    const MessagePages* pages = nullptr);

}  // namespace tamrix
