#include "msgbase/field_value.h"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <string_view>

#include "msgbase/subject_numbers.h"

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
__m128i InRange(__m128i bytes, uint8_t low, int count) {
  const __m128i shifted = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - low)));
  return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + count)));
}

// FoldCase of sixteen bytes at once: a-z and the Cyrillic small letters at
// 0xA0-0xAF down by 0x20, those at 0xE0-0xEF by 0x50, both EN to H.
__m128i FoldBlock(__m128i bytes) {
  const __m128i byTwenty = _mm_or_si128(InRange(bytes, 'a', 26), InRange(bytes, 0xA0, 16));
  const __m128i delta = _mm_or_si128(_mm_and_si128(byTwenty, _mm_set1_epi8(0x20)),
                                     _mm_and_si128(InRange(bytes, 0xE0, 16), _mm_set1_epi8(0x50)));
  const __m128i folded = _mm_sub_epi8(bytes, delta);
  const __m128i en = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x8D))),
                                  _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xAD))));
  return _mm_or_si128(_mm_andnot_si128(en, folded), _mm_and_si128(en, _mm_set1_epi8(0x48)));
}

// Makes the value of a window of a field line (followed by kFieldLineSlack
// readable bytes) in value: folded, blanks after it up to the field's
// width and a few bytes on. Returns the bits of the value's lanes that are
// no blank.
uint64_t FoldedValue(FieldKind kind, std::string_view window, FieldBuffer& value) {
  const std::string_view text = ValueText(kind, window);
  // Blocks enough for the width and a word after it (read by the hash);
  // those past the text are only blanks.
  const int blocks = (FieldWidth(kind) + 8 + 15) / 16;
  const int textBlocks = static_cast<int>(text.size() + 15) / 16;
  const __m128i blank = _mm_set1_epi8(' ');
  for (int k = textBlocks; k < blocks; ++k) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(value.data() + 16 * k), blank);
  }
  const __m128i size = _mm_set1_epi8(static_cast<char>(text.size()));
  __m128i lane = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  uint64_t nonBlank = 0;
  for (int k = 0; k < textBlocks; ++k, lane = _mm_add_epi8(lane, _mm_set1_epi8(16))) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + 16 * k));
    const __m128i kept = _mm_cmplt_epi8(lane, size);
    const __m128i folded =
        _mm_or_si128(_mm_and_si128(kept, FoldBlock(bytes)), _mm_andnot_si128(kept, blank));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(value.data() + 16 * k), folded);
    const auto blanks = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(folded, blank)));
    nonBlank |= uint64_t{~blanks & 0xFFFFu} << (16 * k);
  }
  return nonBlank;
}

// The part of a field line that its value is made from (empty at the
// line's end when the line ends before fieldColumn).
std::string_view Window(FieldKind kind, uint8_t fieldColumn, std::string_view line) {
  const size_t start = fieldColumn == 0 ? 0 : fieldColumn - 1u;
  return line.substr(std::min(start, line.size()), static_cast<size_t>(FieldWidth(kind)));
}

}  // namespace

uint32_t FieldKey(std::string_view value) {
  const uint64_t hash = HashValue(value);
  return static_cast<uint32_t>(hash ^ (hash >> 32));
}

uint64_t FieldText::Hash() const { return HashValueOfWords(value.data(), size); }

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
  // The window is copied first, so that the bytes read after it are there.
  const std::string_view window = Window(kind, fieldColumn, line);
  std::array<char, sizeof(FieldBuffer) + kFieldLineSlack> copy{};
  std::copy(window.begin(), window.end(), copy.begin());
  FoldedValue(kind, std::string_view(copy.data(), window.size()), value);
  return std::string_view(value.data(), static_cast<size_t>(FieldWidth(kind)));
}

FieldText MadeField(FieldKind kind, uint8_t fieldColumn, std::string_view line,
                    FieldBuffer& value) {
  const uint64_t nonBlank = FoldedValue(kind, Window(kind, fieldColumn, line), value);
  return {std::string_view(value.data(), static_cast<size_t>(FieldWidth(kind))),
          static_cast<size_t>(64 - std::countl_zero(nonBlank))};
}

}  // namespace tamrix
