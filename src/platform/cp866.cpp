/*
 * Converts between CP866 bytes, Unicode and UTF-8, and gives one-character substitutes for
 * terminals without the glyphs. Cp866Glyph holds the byte-to-Unicode mapping, and Cp866FromUnicode
 * searches it for what its ranges don't cover, so a changed table entry from 0x80 up acts in both
 * directions. The string converters pass each character through these two, and what has no CP866
 * byte comes out as '?'.
 */
#include "platform/cp866.h"

#include <array>
#include <string_view>

namespace tamrix {
namespace {

constexpr std::array<char32_t, 32> kLowGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

constexpr std::array<char32_t, 48> kBoxGlyphs = {  // 0xB0-0xDF
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580};

constexpr std::array<char32_t, 16> kTopGlyphs = {  // 0xF0-0xFF
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};

// Narrow look-alikes of the PC graphics at 0x00-0x1F and of 0xF0-0xFF.
constexpr std::string_view kLowNarrow = " oo*****#o#????*><|!?\?-|^v><L-^v";
constexpr std::string_view kTopNarrow = "????????o..vN*# ";
// VT100 line-drawing letters of 0xB0-0xDF: shades as the checkerboard 'a',
// blocks as the solid block '0', each line piece by its shape.
constexpr std::string_view kBoxNarrow = "aaaxuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl00000";

}  // namespace

// The second member is true where the character is a VT100 line-drawing letter, to be shown in the
// alternate character set and not as a plain letter.
NarrowGlyph Cp866NarrowGlyph(uint8_t byte) {
  if (byte < 0x20) return {kLowNarrow[byte], false};
  if (byte < 0x7F) return {static_cast<char>(byte), false};
  if (byte >= 0xB0 && byte < 0xE0) return {kBoxNarrow[byte - 0xB0], true};
  if (byte >= 0xF0) return {kTopNarrow[byte - 0xF0], false};
  return {'?', false};  // 0x7F and the Cyrillic letters
}

char32_t Cp866Glyph(uint8_t byte) {
  if (byte < 0x20) return kLowGlyphs[byte];
  if (byte < 0x7F) return byte;
  if (byte == 0x7F) return 0x2302;
  // The small letters are split by the box graphics: 0xAF gives 0x043F, and 0x0440 follows only at
  // 0xE0.
  if (byte < 0xB0) return 0x0410 + (byte - 0x80);  // А-Я, а-п
  if (byte < 0xE0) return kBoxGlyphs[byte - 0xB0];
  if (byte < 0xF0) return 0x0440 + (byte - 0xE0);  // р-я
  return kTopGlyphs[byte - 0xF0];
}

int Cp866FromUnicode(char32_t ch) {
  // Codes below 0x80 map to themselves, control codes included. The graphics that Cp866Glyph gives
  // for bytes 0x01-0x1F and 0x7F are not searched for below, so they return -1.
  if (ch < 0x80) return static_cast<int>(ch);
  if (ch >= 0x0410 && ch <= 0x043F) return 0x80 + static_cast<int>(ch - 0x0410);
  if (ch >= 0x0440 && ch <= 0x044F) return 0xE0 + static_cast<int>(ch - 0x0440);
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    if (Cp866Glyph(static_cast<uint8_t>(byte)) == ch) return byte;
  }
  return -1;
}


std::string FoldString(std::string_view text) {
  std::string out(text);
  // One byte replaces one byte, so the length and every position stay the same.
  for (char& c : out) c = static_cast<char>(FoldCase(static_cast<uint8_t>(c)));
  return out;
}

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    // U+0416 becomes 0xD0 0x96: its upper bits 0x10 go into the lead byte, its low six bits 0x16
    // into the next.
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

std::string Cp866ToUtf8(std::string_view text) {
  std::string out;
  // Two bytes fit a Cyrillic letter; box graphics take three, so the string may still grow past
  // this.
  out.reserve(text.size() * 2);
  for (char c : text) AppendUtf8(out, Cp866Glyph(static_cast<uint8_t>(c)));
  return out;
}

std::string Utf8ToCp866(std::string_view text) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<uint8_t>(text[i]);
    // The number of bytes after the lead byte; -1 marks a continuation byte (0x80-0xBF) that
    // stands where a character should begin.
    int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    char32_t ch = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
    // A sequence cut off by the end of the text is invalid, and this test also keeps the loop
    // below from reading past the end.
    bool valid = extra >= 0 && i + static_cast<size_t>(extra) < text.size() + 0;
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80) valid = false;
      ch = (ch << 6) | (next & 0x3F);
    }
    if (!valid) {
      // Only one byte is skipped, so a good character right after a broken one is still read: 0xD0
      // 0x41 gives "?A".
      out += '?';
      ++i;
      continue;
    }
    const int byte = Cp866FromUnicode(ch);
    // A well-formed character that CP866 lacks gives a single '?', however many bytes it took.
    out += byte < 0 ? '?' : static_cast<char>(byte);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace tamrix
