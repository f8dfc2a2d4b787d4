#include "search/field_match.h"

namespace tamrix {

bool FieldMatches(FieldKind kind, std::string_view pattern, MessageEntry& entry, MessageFile& file,
                  const Settings& settings, const SkipTable& skipTable) {
  entry.flags &= static_cast<uint16_t>(~kHitGroup);
  if (FindFolded(FieldValue(kind, entry, file, settings), skipTable, pattern) != -1) {
    entry.flags |= kHitFlag;
  }
  return entry.IsHit();
}

}  // namespace tamrix
