#include "msgbase/field_value.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <string_view>

#include "msgbase/subject_numbers.h"
#include "platform/simd/dispatch.h"

namespace tamrix {
namespace {

// The value's text in a window of its field line: "RE:" prefixes removed
// (Subj only), then the leading characters up to 0x20. Folding changes no
// byte up to 0x20, and only r and R fold to R, e and E to E, so the window
// is trimmed before it is folded.
std::string_view ValueText(FieldKind kind, std::string_view window) {
  const auto trimLeadingControls = [&window] {
    const auto first = std::find_if(window.begin(), window.end(),
                                    [](char c) { return static_cast<unsigned char>(c) > 0x20; });
    window.remove_prefix(static_cast<size_t>(first - window.begin()));
  };
  if (kind == FieldKind::Subj) {
    // Tested before the trim below: a blank at fieldColumn keeps "RE:".
    while (window.size() >= 3 && (window[0] | 0x20) == 'r' && (window[1] | 0x20) == 'e' &&
           window[2] == ':') {
      window.remove_prefix(3);
      trimLeadingControls();
    }
  }
  trimLeadingControls();
  return window;
}

// The lanes whose byte lies in [low, low + count), count below 128.
template <typename V>
TAMRIX_KERNEL V InRange(V bytes, uint8_t low, int count) {
  const V shifted = bytes + V::Splat(static_cast<uint8_t>(0x80 - low));
  return SignedLess(shifted, V::Splat(static_cast<uint8_t>(0x80 + count)));
}

// FoldCase of V::kLanes bytes at once: a-z and the Cyrillic small letters
// at 0xA0-0xAF down by 0x20, those at 0xE0-0xEF by 0x50, both EN to H.
template <typename V>
TAMRIX_KERNEL V FoldLanes(V bytes) {
  const V byTwenty = InRange(bytes, 'a', 26) | InRange(bytes, 0xA0, 16);
  const V delta = (byTwenty & V::Splat(0x20)) | (InRange(bytes, 0xE0, 16) & V::Splat(0x50));
  const V en = (bytes == V::Splat(0x8D)) | (bytes == V::Splat(0xAD));
  return AndNot(bytes - delta, en) | (en & V::Splat(0x48));
}

struct FoldValueKernel {
  // The folded text, blanks after it up to the width and then whole
  // registers on; the bits of the lanes that are no blank.
  template <typename V>
  TAMRIX_KERNEL static uint64_t Run(std::string_view text, int width, char* value) {
    constexpr int kLanes = V::kLanes;
    // Registers enough for the width and a word after it (read by the
    // hash); those past the text are only blanks.
    const int registers = (width + 8 + kLanes - 1) / kLanes;
    const int textRegisters = (static_cast<int>(text.size()) + kLanes - 1) / kLanes;
    const V blank = V::Splat(' ');
    for (int k = textRegisters; k < registers; ++k) blank.Store(value + kLanes * k);
    const V size = V::Splat(static_cast<uint8_t>(text.size()));
    V lane = V::LaneNumbers();
    uint64_t nonBlank = 0;
    for (int k = 0; k < textRegisters; ++k, lane = lane + V::Splat(kLanes)) {
      const V kept = SignedLess(lane, size);
      const V folded = (kept & FoldLanes(V::Load(text.data() + kLanes * k))) | AndNot(blank, kept);
      folded.Store(value + kLanes * k);
      nonBlank |= AndNot(V::Splat(0xFF), folded == blank).Bits() << (kLanes * k);
    }
    return nonBlank;
  }
};

// Makes the value of a window of a field line (followed by kFieldLineSlack
// readable bytes) in value: folded, blanks after it up to the field's
// width and a few bytes on. Returns the bits of the value's lanes that are
// no blank.
uint64_t FoldedValue(FieldKind kind, std::string_view window, FieldBuffer& value) {
  return simd::Run<FoldValueKernel>(ValueText(kind, window), FieldWidth(kind), value.data());
}

}  // namespace

std::string_view ValueWindow(FieldKind kind, uint8_t fieldColumn, std::string_view line) {
  const size_t start = fieldColumn == 0 ? 0 : fieldColumn - 1u;
  return line.substr(std::min(start, line.size()), static_cast<size_t>(FieldWidth(kind)));
}

uint32_t FieldKey(std::string_view value) {
  const uint64_t hash = HashValue(value);
  return static_cast<uint32_t>(hash ^ (hash >> 32));
}

uint64_t FieldText::Hash() const { return HashValueOfWords(value.data(), size); }

int FieldWidth(FieldKind kind) { return kind == FieldKind::Subj ? 50 : 25; }

std::string FieldValue(FieldKind kind, const MessageEntry& entry, MessageFile& file,
                       const Settings& settings, MessageText* text) {
  std::string value;
  FieldValue(kind, entry, file, settings, value, text);
  return value;
}

void FieldValue(FieldKind kind, const MessageEntry& entry, MessageFile& file,
                const Settings& settings, std::string& value, MessageText* text) {
  file.Seek(entry.headerPos);
  for (int k = 0; k < FieldLineIndex(kind, settings); ++k) file.SkipLine();
  // The value is made in place from the field line.
  if (text != nullptr) {
    text->ReadLine(file, value);
  } else {
    file.ReadLine(value);
  }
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
  // The window is copied first, so that the bytes read after it are there.
  const std::string_view window = ValueWindow(kind, fieldColumn, line);
  std::array<char, sizeof(FieldBuffer) + kFieldLineSlack> copy{};
  std::copy(window.begin(), window.end(), copy.begin());
  FoldedValue(kind, std::string_view(copy.data(), window.size()), value);
  return std::string_view(value.data(), static_cast<size_t>(FieldWidth(kind)));
}

FieldText MadeField(FieldKind kind, uint8_t fieldColumn, std::string_view line,
                    FieldBuffer& value) {
  const uint64_t nonBlank = FoldedValue(kind, ValueWindow(kind, fieldColumn, line), value);
  return {std::string_view(value.data(), static_cast<size_t>(FieldWidth(kind))),
          static_cast<size_t>(64 - std::countl_zero(nonBlank))};
}

}  // namespace tamrix
