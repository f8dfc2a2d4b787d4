/*
 * Ties the Latin character, the Cyrillic letter and the Alt scan code of a key together in one
 * table, which is searched from the front. LayoutKeyFor accepts either alphabet in either case,
 * and CyrillicOnKey builds on it to get from a Latin letter to a CP866 byte. The table holds small
 * letters only, so case is removed before the search and put back afterwards.
 */
#include "platform/keyboard_layout.h"

#include <algorithm>
#include <array>

#include "platform/cp866.h"

namespace tamrix {
namespace {

constexpr std::array<LayoutKey, 47> kKeys = {{
    {U'q', U'й', 0x10}, {U'w', U'ц', 0x11}, {U'e', U'у', 0x12},  {U'r', U'к', 0x13},
    {U't', U'е', 0x14}, {U'y', U'н', 0x15}, {U'u', U'г', 0x16},  {U'i', U'ш', 0x17},
    {U'o', U'щ', 0x18}, {U'p', U'з', 0x19}, {U'[', U'х', 0x1A},  {U']', U'ъ', 0x1B},
    {U'a', U'ф', 0x1E}, {U's', U'ы', 0x1F}, {U'd', U'в', 0x20},  {U'f', U'а', 0x21},
    {U'g', U'п', 0x22}, {U'h', U'р', 0x23}, {U'j', U'о', 0x24},  {U'k', U'л', 0x25},
    {U'l', U'д', 0x26}, {U';', U'ж', 0x27}, {U'\'', U'э', 0x28}, {U'`', U'ё', 0x29},
    {U'\\', 0, 0x2B},   {U'z', U'я', 0x2C}, {U'x', U'ч', 0x2D},  {U'c', U'с', 0x2E},
    {U'v', U'м', 0x2F}, {U'b', U'и', 0x30}, {U'n', U'т', 0x31},  {U'm', U'ь', 0x32},
    {U',', U'б', 0x33}, {U'.', U'ю', 0x34}, {U'/', 0, 0x35},     {U'1', 0, 0x78},
    {U'2', 0, 0x79},    {U'3', 0, 0x7A},    {U'4', 0, 0x7B},     {U'5', 0, 0x7C},
    {U'6', 0, 0x7D},    {U'7', 0, 0x7E},    {U'8', 0, 0x7F},     {U'9', 0, 0x80},
    {U'0', 0, 0x81},    {U'-', 0, 0x82},    {U'=', 0, 0x83},
}};

char32_t ToLower(char32_t ch) {
  if (ch >= U'A' && ch <= U'Z') return ch + 0x20;
  if (ch >= U'А' && ch <= U'Я') return ch + 0x20;
  // Ё lies outside the А-Я range and is 0x50 from ё, not 0x20.
  if (ch == U'Ё') return U'ё';
  return ch;
}

char32_t ToUpper(char32_t ch) {
  if (ch >= U'а' && ch <= U'я') return ch - 0x20;
  if (ch == U'ё') return U'Ё';
  return ch;
}

}  // namespace

const LayoutKey* LayoutKeyFor(char32_t ch) {
  ch = ToLower(ch);
  for (const LayoutKey& key : kKeys) {
    // Without the test for 0, a ch of 0 would match the first key that has no Cyrillic letter.
    if (key.latin == ch || (key.cyrillic != 0 && key.cyrillic == ch)) return &key;
  }
  return nullptr;
}

bool IsAltScan(uint8_t scan) {
  return std::any_of(kKeys.begin(), kKeys.end(),
                     [scan](const LayoutKey& key) { return key.altScan == scan; });
}

uint8_t CyrillicOnKey(char latin) {
  const bool upper = latin >= 'A' && latin <= 'Z';
  // Punctuation gives 0 even where the key carries a letter, as '[' does with х.
  if (!upper && !(latin >= 'a' && latin <= 'z')) return 0;
  const LayoutKey* key = LayoutKeyFor(static_cast<char32_t>(latin));
  if (key == nullptr || key->cyrillic == 0) return 0;
  // For 'Q' the search finds й, which is raised to Й and gives 0x89; 'q' gives 0xA9.
  return static_cast<uint8_t>(Cp866FromUnicode(upper ? ToUpper(key->cyrillic) : key->cyrillic));
}

}  // namespace tamrix
