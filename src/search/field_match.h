// Whether a message's header field holds a value: the comparison the
// same-field filters make for every message.
#pragma once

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
// HitFlag is set.
bool FieldMatches(FieldKind kind, std::string_view pattern, MessageEntry& entry, MessageFile& file,
                  const Settings& settings, const SkipTable& skipTable);

}  // namespace tamrix
