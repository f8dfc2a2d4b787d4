#include "msgbase/field_value.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "msgbase/subject_numbers.h"
#include "platform/cp866.h"

namespace tamrix {
namespace {

// Removes the leading characters whose code is 0x20 or less.
void TrimLeadingControls(std::string_view& text) {
  const auto first = std::find_if(text.begin(), text.end(),
                                  [](char c) { return static_cast<unsigned char>(c) > 0x20; });
  text.remove_prefix(static_cast<size_t>(first - text.begin()));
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
  FieldBuffer normalised;
  value.assign(NormalisedField(kind, fieldColumn, value, normalised));
}

std::string_view NormalisedField(FieldKind kind, uint8_t fieldColumn, std::string_view line,
                                 FieldBuffer& value) {
  const size_t width = static_cast<size_t>(FieldWidth(kind));
  const size_t start = fieldColumn == 0 ? 0 : fieldColumn - 1u;
  const size_t length = line.size() > start ? std::min(line.size() - start, width) : 0;
  FieldBuffer folded;
  for (size_t i = 0; i < length; ++i) {
    folded[i] = static_cast<char>(FoldCase(static_cast<uint8_t>(line[start + i])));
  }
  std::string_view text(folded.data(), length);
  if (kind == FieldKind::Subj) {
    // Tested before the trim below: a blank at fieldColumn keeps "RE:".
    while (text.starts_with("RE:")) {
      text.remove_prefix(3);
      TrimLeadingControls(text);
    }
  }
  TrimLeadingControls(text);
  std::copy(text.begin(), text.end(), value.begin());
  std::fill(value.begin() + static_cast<std::ptrdiff_t>(text.size()),
            value.begin() + static_cast<std::ptrdiff_t>(width), ' ');
  return std::string_view(value.data(), width);
}

}  // namespace tamrix
