#include "msgbase/field_value.h"

#include <algorithm>

#include "msgbase/subject_numbers.h"
#include "platform/cp866.h"

namespace tamrix {
namespace {

// Removes the leading characters whose code is 0x20 or less.
void TrimLeadingControls(std::string& text) {
  const auto first = std::find_if(text.begin(), text.end(),
                                  [](char c) { return static_cast<unsigned char>(c) > 0x20; });
  text.erase(text.begin(), first);
}

}  // namespace

uint32_t FieldKey(std::string_view value) {
  const uint64_t hash = HashValue(value);
  return static_cast<uint32_t>(hash ^ (hash >> 32));
}

int FieldWidth(FieldKind kind) { return kind == FieldKind::Subj ? 50 : 25; }

std::string FieldValue(FieldKind kind, const MessageEntry& entry, MessageFile& file,
                       const Settings& settings) {
  std::string value;
  FieldValue(kind, entry, file, settings, value);
  return value;
}

void FieldValue(FieldKind kind, const MessageEntry& entry, MessageFile& file,
                const Settings& settings, std::string& value) {
  file.Seek(entry.headerPos);
  for (int k = 0; k < FieldLineIndex(kind, settings); ++k) file.SkipLine();
  // The value is made in place from the field line.
  file.ReadLine(value);
  NormaliseField(kind, settings.fieldColumn, value);
}

int FieldLineIndex(FieldKind kind, const Settings& settings) {
  return settings.fieldOffset + static_cast<int>(kind) - 1;
}

void NormaliseField(FieldKind kind, uint8_t fieldColumn, std::string& value) {
  const size_t width = static_cast<size_t>(FieldWidth(kind));
  const size_t start = fieldColumn == 0 ? 0 : fieldColumn - 1u;
  value.erase(0, start);  // all of it when the line is shorter
  if (value.size() > width) value.resize(width);
  for (char& c : value) c = static_cast<char>(FoldCase(static_cast<uint8_t>(c)));
  if (kind == FieldKind::Subj) {
    // Tested before the trim below: a blank at fieldColumn keeps "RE:".
    while (value.starts_with("RE:")) {
      value.erase(0, 3);
      TrimLeadingControls(value);
    }
  }
  TrimLeadingControls(value);
  value.resize(width, ' ');
}

}  // namespace tamrix
