/*
 * Parses control-file bytes with a deliberately simple model and compares the result with
 * ParseSettings and ReadSettings. Lines splits the bytes, Model assigns the lines that are not
 * comments to fourteen slots, and ModelColour and ModelNumber turn slots into values.
 * CheckSettings compares the parsed settings with the model first, then writes the same bytes to a
 * file and compares what is read back with what was parsed.
 */
#include "robustness/settings_check.h"

#include <array>
#include <cstdint>
#include <vector>

#include "msgbase/settings.h"

namespace tamrix::robustness {
namespace {

// Empty lines are kept, because each one fills a value slot: "a\n\nb" gives "a", "" and "b". The
// views point into the caller's bytes.
std::vector<std::string_view> Lines(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const size_t stop = std::min(bytes.find_first_of("\r\n"), bytes.size());
    lines.push_back(bytes.substr(0, std::min<size_t>(stop, 255)));  // every line counts cut
    size_t next = std::min(stop + 1, bytes.size());
    if (bytes.substr(stop).starts_with("\r\n")) next = stop + 2;
    bytes.remove_prefix(next);
  }
  return lines;
}

// The value 99 marks a character that is no digit and fails the test against either base. 'b'
// gives 11 in base 16 and -1 in base 10.
int Digit(char c, int base) {
  const int value = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 99;
  const int lower = (c >= 'a' && c <= 'f') ? c - 'a' + 10 : 99;
  return std::min(value, lower) < base ? std::min(value, lower) : -1;
}

// Takes leading spaces, then one sign, then '$' for hex, in that order. "$1F" gives 31, "-1" gives
// 255 and "300" gives 44, while "12 " gives 0 because of the trailing space.
uint8_t ModelNumber(std::string_view line) {
  while (line.starts_with(' ')) line.remove_prefix(1);
  bool negative = false;
  if (line.starts_with('+') || line.starts_with('-')) {
    negative = line[0] == '-';
    line.remove_prefix(1);
  }
  int base = 10;
  if (line.starts_with('$')) {
    base = 16;
    line.remove_prefix(1);
  }
  if (line.empty()) return 0;
  uint64_t value = 0;
  for (char c : line) {
    const int d = Digit(c, base);
    if (d < 0) return 0;
    // Reducing at each step gives the same remainder as reducing once at the end, and a long row
    // of digits cannot overflow.
    value = (value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d)) % 256;
  }
  return static_cast<uint8_t>(negative ? (256 - value) % 256 : value);
}

// The first character is skipped unchecked and those after the third are ignored. "$1F" gives 31;
// "$1f" keeps the fallback, which is why upper is tested before Digit, as Digit takes lower case
// too.
uint8_t ModelColour(std::string_view line, uint8_t fallback) {
  const auto upper = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  if (line.size() < 3 || !upper(line[1]) || !upper(line[2])) return fallback;
  return static_cast<uint8_t>(Digit(line[1], 16) * 16 + Digit(line[2], 16));
}

Settings Model(std::string_view contents) {
  Settings s;
  std::array<std::string_view, 14> values{};  // missing lines count as empty
  size_t next = 0;
  for (std::string_view line : Lines(contents)) {
    if (next == values.size()) break;
    if (!line.starts_with(';')) values[next++] = line;
  }
  // The order of the pointers is the order of the value lines, so it must not be changed on its
  // own.
  uint8_t* const colours[] = {&s.barColour,  &s.bodyColour,     &s.headerColour,
                              &s.ruleColour, &s.quoteColour,    &s.matchColour,
                              &s.helpColour, &s.contentsColour, &s.cursorBarColour};
  for (size_t i = 0; i < 9; ++i) *colours[i] = ModelColour(values[i], *colours[i]);
  s.separator = std::string(values[9]);
  s.headerLines = ModelNumber(values[10]);
  s.leadLines = ModelNumber(values[11]);
  s.fieldOffset = ModelNumber(values[12]);
  s.fieldColumn = ModelNumber(values[13]);
  return s;
}

std::string Describe(const Settings& s) {
  std::string out;
  for (int v : {s.barColour, s.bodyColour, s.headerColour, s.ruleColour, s.quoteColour,
                s.matchColour, s.helpColour, s.contentsColour, s.cursorBarColour, s.headerLines,
                s.leadLines, s.fieldOffset, s.fieldColumn}) {
    out += std::to_string(v) + " ";
  }
  return out + "separator of " + std::to_string(s.separator.size());
}

// Describe shows only the separator's length, so its bytes are compared separately.
bool Same(const Settings& a, const Settings& b) {
  return Describe(a) == Describe(b) && a.separator == b.separator;
}

}  // namespace

std::string CheckSettings(std::string_view contents, const testing::TempDir& scratch) {
  Settings parsed;
  const bool parsedWhole = ParseSettings(contents, parsed).ok();
  const std::string& separator = parsed.separator;
  // Tested without the model, so a fault shared by both parsers would still show here.
  if (separator.size() > 255 || separator.find_first_of("\r\n\x1A") != std::string::npos ||
      separator.starts_with(';')) {
    return "the separator holds what no value line can";
  }
  const Settings model = Model(contents);
  if (!Same(parsed, model))
    return "parsed " + Describe(parsed) + "; the model has " + Describe(model);
  // ReadSettings is given no path and looks in the current directory, hence the fixed name and the
  // change of folder below.
  scratch.Write("TAMRIX.CTL", contents);
  Settings read;
  {
    testing::InDirectory here(scratch.Path());
    if (ReadSettings(read).ok() != parsedWhole) return "read and parsed disagree on an error";
  }
  if (!Same(read, parsed))
    return "read from the file " + Describe(read) + "; parsed " + Describe(parsed);
  return {};
}

}  // namespace tamrix::robustness
