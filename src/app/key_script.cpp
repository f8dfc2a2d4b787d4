/*
 * Turns a key script into a flat list of key codes. ParseKeyScript walks the text once, building a
 * unit from an optional quoted text and the token that touches it, and appends that unit as often
 * as its repetition says. QuotedText moves the position past the closing quote, and Repetition
 * cuts its suffix off the token before NamedKey looks up what remains. The first piece not
 * understood ends the parse with an error and no keys.
 */
#include "app/key_script.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

#include "platform/cp866.h"
#include "platform/key_decoder.h"

namespace tamrix {
namespace {

constexpr std::array<std::pair<std::string_view, PcKey>, 29> kNamedKeys = {{
    {"Right", pc::kRight},     {"Left", pc::kLeft},         {"Up", pc::kUp},
    {"Down", pc::kDown},       {"PgUp", pc::kPgUp},         {"PgDn", pc::kPgDn},
    {"Home", pc::kHome},       {"End", pc::kEnd},           {"C-Left", pc::kCtrlLeft},
    {"C-Right", pc::kCtrlRight}, {"C-Home", pc::kCtrlHome}, {"C-End", pc::kCtrlEnd},
    {"C-PgDn", pc::kCtrlPgDn}, {"C-PgUp", pc::kCtrlPgUp},
    {"Tab", pc::kTab},         {"BTab", pc::kShiftTab},     {"Enter", pc::kEnter},
    {"Esc", pc::kEsc},         {"Space", pc::kSpace},       {"BSpace", pc::kBackspace},
    {"Del", pc::kDelete},      {"F1", pc::kF1},             {"F3", pc::kF3},
    {"S-F3", pc::kShiftF3},    {"F6", pc::kF6},
    {"F7", pc::kF7},           {"C-c", pc::kCtrlC},       {"WheelUp", pc::kWheelUp},   {"WheelDown", pc::kWheelDown},
}};

// The table is searched first, then the M- and 0x forms, and last a single character. A bare M- or
// 0x is too short for its form and fails as two characters.
std::optional<PcKey> NamedKey(std::string_view name) {
  for (const auto& [keyName, key] : kNamedKeys) {
    if (keyName == name) return key;
  }
  if (name.size() > 2 && name.substr(0, 2) == "M-") {
    const std::string byte = Utf8ToCp866(name.substr(2));
    const PcKey alt = byte.size() == 1 ? AltKeyFor(Cp866Glyph(static_cast<uint8_t>(byte[0]))) : 0;
    return alt != 0 ? std::optional<PcKey>(alt) : std::nullopt;
  }
  if (name.size() > 2 && name.substr(0, 2) == "0x") {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(name.data() + 2, name.data() + name.size(), value, 16);
    // The whole token must be hexadecimal: 0x1G stops before its end and is refused, as are 0 and
    // values above 0xFFFF.
    if (ec == std::errc() && end == name.data() + name.size() && value > 0 && value <= 0xFFFF) {
      return static_cast<PcKey>(value);
    }
    return std::nullopt;
  }
  const std::string bytes = Utf8ToCp866(name);
  // A '?' is taken only when the script wrote one, so another character converted to it is an
  // error, not a typed question mark.
  if (bytes.size() == 1 && bytes[0] != 0 && (bytes[0] != '?' || name == "?")) return static_cast<uint8_t>(bytes[0]);
  return std::nullopt;
}

// Reads a quoted string starting at script[pos] == '"'; pos ends after it.
std::optional<std::string> QuotedText(std::string_view script, size_t& pos) {
  std::string text;
  for (++pos; pos < script.size(); ++pos) {
    const char c = script[pos];
    if (c == '"') {
      ++pos;
      return text;
    }
    // A backslash gives the next character as it stands, so \n is the letter n.
    text += (c == '\\' && pos + 1 < script.size()) ? script[++pos] : c;
  }
  return std::nullopt;
}

// A "*N" repetition right after a token; 1 when there is none.
std::optional<int> Repetition(std::string_view& token) {
  const size_t star = token.rfind('*');
  // A star at the end is a character: * is typed once, while **3 is cut at its last star and types
  // * three times.
  if (star == std::string_view::npos || star + 1 == token.size()) return 1;
  int count = 0;
  const auto [end, ec] = std::from_chars(token.data() + star + 1, token.data() + token.size(), count);
  if (ec != std::errc() || end != token.data() + token.size() || count < 0 || count > 10000000) {
    return std::nullopt;
  }
  token = token.substr(0, star);
  return count;
}

}  // namespace

Result<std::vector<PcKey>> ParseKeyScript(std::string_view script) {
  std::vector<PcKey> keys;
  size_t pos = 0;
  while (pos < script.size()) {
    if (script[pos] == ' ' || script[pos] == '\t' || script[pos] == '\n' || script[pos] == '\r') {
      ++pos;
      continue;
    }
    std::vector<PcKey> unit;
    if (script[pos] == '"') {
      const auto text = QuotedText(script, pos);
      if (!text) return Error{"unterminated text in key script"};
      // Goes through uint8_t, as a byte above 127 would be sign-extended where char is signed.
      for (char c : Utf8ToCp866(*text)) unit.push_back(static_cast<uint8_t>(c));
    }
    const size_t end = script.find_first_of(" \t\r\n", pos);
    std::string_view token = script.substr(pos, end == std::string_view::npos ? end : end - pos);
    pos += token.size();
    const auto times = Repetition(token);
    if (!times) return Error{"bad repetition in key script: " + std::string(token)};
    // The token is empty when a text is followed by a blank, the script's end or just *N: "ab"*2
    // types a, b, a, b.
    if (!token.empty()) {
      const auto key = NamedKey(token);
      if (!key) return Error{"unknown key in key script: " + std::string(token)};
      unit.push_back(*key);
    }
    for (int i = 0; i < *times; ++i) keys.insert(keys.end(), unit.begin(), unit.end());
  }
  return keys;
}

}  // namespace tamrix
