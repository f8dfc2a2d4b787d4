#include "search/field_match.h"

#include <algorithm>

namespace tamrix {
namespace {

// Bytes read at a header to take a field's value: enough for the header
// lines of nearly every message.
constexpr size_t kFewBytes = 512;

// The field value of entry from kFewBytes read at its headerPos; false
// when the field line does not end within them (or a 0x1A comes first).
bool ValueFromFewBytes(FieldKind kind, const MessageEntry& entry, const MessageFile& file,
                       const Settings& settings, std::string& value) {
  char bytes[kFewBytes];
  const ReadResult read = file.ReadAt(entry.headerPos, bytes, sizeof bytes);
  std::string_view rest(bytes, read.bytes);
  for (int k = FieldLineIndex(kind, settings);; --k) {
    const size_t end = rest.find_first_of(std::string_view("\r\n\x1A", 3));
    if (end == std::string_view::npos || rest[end] == '\x1A') return false;
    if (k == 0) {
      value.assign(rest.substr(0, std::min(end, MessageFile::kMaxLine)));
      NormaliseField(kind, settings.fieldColumn, value);
      return true;
    }
    // A CR last may have its LF after the bytes read.
    if (rest[end] == '\r' && end + 1 == rest.size()) return false;
    rest.remove_prefix(end + (rest[end] == '\r' && rest[end + 1] == '\n' ? 2 : 1));
  }
}

}  // namespace

bool FieldMatches(FieldKind kind, std::string_view pattern, MessageEntry& entry, MessageFile& file,
                  const Settings& settings, const SkipTable& skipTable, MessageText* text) {
  entry.flags &= static_cast<uint16_t>(~kHitGroup);
  if (FindFolded(FieldValue(kind, entry, file, settings, text), skipTable, pattern) != -1) {
    entry.flags |= kHitFlag;
  }
  return entry.IsHit();
}

void ReadFieldValue(FieldKind kind, const MessageEntry& entry, MessageFile& file,
                    const Settings& settings, std::string& value, const MessagePages* pages) {
  if (pages != nullptr && pages->Of(entry)) {
    thread_local MessageText text;
    FieldValue(kind, entry, file, settings, value, text.For(*pages, entry));
    return;
  }
  if (!ValueFromFewBytes(kind, entry, file, settings, value)) {
    FieldValue(kind, entry, file, settings, value);
  }
}

}  // namespace tamrix
