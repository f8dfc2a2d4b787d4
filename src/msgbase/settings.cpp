#include "msgbase/settings.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "msgbase/message_file.h"
#include "platform/system_services.h"

namespace tamrix {
namespace {

constexpr int kValueLines = 14;
// The most of a control file that is read: far more than fourteen value
// lines and their comments need, and little enough to read at once.
constexpr size_t kControlFileLimit = 1 << 20;

// The value of a hex digit of either case, or -1.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Stores value line number index (0-based, in the order of the fields).
void StoreValueLine(int index, const std::string& line, Settings& settings) {
  uint8_t* const colours[] = {
      &settings.barColour,  &settings.bodyColour,     &settings.headerColour,
      &settings.ruleColour, &settings.quoteColour,    &settings.matchColour,
      &settings.helpColour, &settings.contentsColour, &settings.cursorBarColour};
  uint8_t* const numbers[] = {&settings.headerLines, &settings.leadLines, &settings.fieldOffset,
                              &settings.fieldColumn};
  constexpr int kColours = 9;
  if (index < kColours) {
    *colours[index] = ParseColourLine(line, *colours[index]);
  } else if (index == kColours) {
    settings.separator = line;
  } else {
    *numbers[index - kColours - 1] = ParseNumberLine(line);
  }
}

// Reads the value lines through nextLine (false once the file has ended;
// every missing line then counts as an empty one), skipping comments.
void ApplyValueLines(const std::function<bool(std::string&)>& nextLine, Settings& settings) {
  std::string line;
  bool more = true;
  for (int index = 0; index < kValueLines; ++index) {
    do {
      more = more && nextLine(line);
      if (!more) line.clear();
    } while (more && line.starts_with(';'));
    StoreValueLine(index, line, settings);
  }
}

}  // namespace

uint8_t ParseNumberLine(std::string_view line) {
  size_t i = line.find_first_not_of(' ');
  if (i == std::string_view::npos) return 0;
  const bool negative = line[i] == '-';
  if (line[i] == '+' || line[i] == '-') ++i;
  const bool hex = i < line.size() && line[i] == '$';
  if (hex) ++i;
  if (i == line.size()) return 0;
  // Only the low 8 bits are kept while accumulating: they depend on the
  // low 8 bits of the number so far alone, and nothing can overflow.
  unsigned value = 0;
  for (; i < line.size(); ++i) {
    const int digit =
        hex ? HexDigit(line[i]) : (line[i] >= '0' && line[i] <= '9' ? line[i] - '0' : -1);
    if (digit < 0) return 0;
    value = (value * (hex ? 16u : 10u) + static_cast<unsigned>(digit)) & 0xFFu;
  }
  return static_cast<uint8_t>(negative ? (0x100u - value) & 0xFFu : value);
}

uint8_t ParseColourLine(std::string_view line, uint8_t fallback) {
  if (line.size() < 3) return fallback;
  const auto upperHex = [](char c) { return (c >= 'a' && c <= 'f') ? -1 : HexDigit(c); };
  const int high = upperHex(line[1]);
  const int low = upperHex(line[2]);
  if (high < 0 || low < 0) return fallback;
  return static_cast<uint8_t>(high * 16 + low);
}

void ParseSettings(std::string_view contents, Settings& settings) {
  const size_t end = std::min(contents.find('\x1A'), contents.size());
  size_t position = 0;
  ApplyValueLines(
      [&](std::string& line) {
        if (position >= end) return false;
        const size_t stop = std::min(contents.find_first_of("\r\n", position), end);
        line.assign(contents.substr(position, std::min(stop - position, MessageFile::kMaxLine)));
        position = stop + 1;
        if (stop < end && contents[stop] == '\r' && position < end && contents[position] == '\n') {
          ++position;
        }
        return true;
      },
      settings);
}

ControlFilePlaces DefaultControlFilePlaces() {
  ControlFilePlaces places;
  const char* named = std::getenv("TAMRIX_CTL");
  if (named != nullptr) places.namedFile = named;
  places.directories.push_back("");
  const std::string config = ConfigDirectory();
  if (!config.empty()) places.directories.push_back(config + "/tamrix/");
  const std::string program = ProgramDirectory();
  if (!program.empty()) places.directories.push_back(program);
  places.directories.push_back("/etc/tamrix/");
  return places;
}

bool FindControlFile(const ControlFilePlaces& places, std::string& path) {
  if (!places.namedFile.empty() && IsRegularFile(places.namedFile)) {
    path = places.namedFile;
    return true;
  }
  for (const std::string& directory : places.directories) {
    path = FindRegularFileAnyCase(directory, kControlFileName);
    if (!path.empty()) return true;
  }
  return false;
}

void ReadSettings(Settings& settings) {
  std::string path;
  std::string contents;
  if (FindControlFile(DefaultControlFilePlaces(), path) &&
      ReadFileStart(path, kControlFileLimit, contents)) {
    ParseSettings(contents, settings);
  }
}

}  // namespace tamrix
