#include "msgbase/settings.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "msgbase/message_file.h"
#include "platform/byte_amount.h"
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

// The lines of a control file's bytes, each cut to the longest line kept,
// counted from 1.
class ControlLines {
 public:
  explicit ControlLines(std::string_view contents)
      : contents_(contents), end_(std::min(contents.find('\x1A'), contents.size())) {}

  // The next line; false once the file has ended.
  bool Next(std::string& line) {
    if (position_ >= end_) return false;
    const size_t stop = std::min(contents_.find_first_of("\r\n", position_), end_);
    line.assign(contents_.substr(position_, std::min(stop - position_, MessageFile::kMaxLine)));
    position_ = stop + 1;
    if (stop < end_ && contents_[stop] == '\r' && position_ < end_ &&
        contents_[position_] == '\n') {
      ++position_;
    }
    ++number_;
    return true;
  }
  // The number of the line Next gave last.
  int number() const { return number_; }

 private:
  std::string_view contents_;
  size_t end_;
  size_t position_ = 0;
  int number_ = 0;
};

constexpr std::string_view kSectionMarker = "[tamrix]";

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// ASCII letters in lower case, for names that count in any letter case.
std::string Folded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// A colour as a colour line writes it: one character, then two upper-case
// hex digits.
std::optional<uint8_t> ParseColourValue(std::string_view value) {
  const auto upperHex = [](char c) { return (c >= 'a' && c <= 'f') ? -1 : HexDigit(c); };
  if (value.size() != 3 || upperHex(value[1]) < 0 || upperHex(value[2]) < 0) return std::nullopt;
  return static_cast<uint8_t>(upperHex(value[1]) * 16 + upperHex(value[2]));
}

// Stores one setting of the [tamrix] section; false when the value does
// not parse, with why.
using SettingStore = bool (*)(std::string_view value, Settings& settings, std::string& why);

template <std::optional<uint8_t> Settings::*field>
bool StoreColour(std::string_view value, Settings& settings, std::string& why) {
  const std::optional<uint8_t> colour = ParseColourValue(value);
  if (!colour) why = "a colour is written as on a colour line ($1F)";
  settings.*field = colour;
  return colour.has_value();
}

bool StoreKludges(std::string_view value, Settings& settings, std::string& why) {
  const std::string folded = Folded(value);
  if (folded != "shown" && folded != "hidden") {
    why = "kludges are 'shown' or 'hidden'";
    return false;
  }
  settings.kludgesHidden = folded == "hidden";
  return true;
}

bool StoreMaxCopy(std::string_view value, Settings& settings, std::string& why) {
  settings.maxCopy = ParseByteAmount(value);
  if (!settings.maxCopy) why = "a size is a number of bytes, with K, M, G or T after it (20G)";
  return settings.maxCopy.has_value();
}

struct SettingName {
  std::string_view name;  // in lower case
  SettingStore store;
};

constexpr SettingName kSectionSettings[] = {
    {"kludges", StoreKludges},
    {"tearlinecolour", StoreColour<&Settings::tearlineColour>},
    {"origincolour", StoreColour<&Settings::originColour>},
    {"seenbycolour", StoreColour<&Settings::seenbyColour>},
    {"kludgecolour", StoreColour<&Settings::kludgeColour>},
    {"quote2colour", StoreColour<&Settings::quote2Colour>},
    {"maxcopy", StoreMaxCopy},
};

// One line of the section: empty, a comment, or a setting.
Result<void> ApplySectionLine(std::string_view line, Settings& settings) {
  line = Trimmed(line.substr(0, line.find(';')));
  if (line.empty()) return {};
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return Error{"'name = value' expected"};
  const std::string name = Folded(Trimmed(line.substr(0, equals)));
  const std::string_view value = Trimmed(line.substr(equals + 1));
  for (const SettingName& setting : kSectionSettings) {
    if (setting.name != name) continue;
    std::string why;
    if (!setting.store(value, settings, why))
      return Error{"bad value '" + std::string(value) + "': " + why};
    return {};
  }
  return Error{"unknown setting '" + std::string(Trimmed(line.substr(0, equals))) + "'"};
}

Result<void> ApplySection(ControlLines& lines, Settings& settings) {
  std::string line;
  while (lines.Next(line)) {
    const Result<void> applied = ApplySectionLine(line, settings);
    if (!applied)
      return Error{"line " + std::to_string(lines.number()) + ": " + applied.error().what};
  }
  return {};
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
  return ParseColourValue(line.substr(0, 3)).value_or(fallback);
}

Result<void> ParseSettings(std::string_view contents, Settings& settings) {
  ControlLines lines(contents);
  ApplyValueLines([&](std::string& line) { return lines.Next(line); }, settings);
  std::string line;
  while (lines.Next(line)) {
    if (Folded(Trimmed(line)) == kSectionMarker) return ApplySection(lines, settings);
  }
  return {};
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

Result<void> ReadSettings(Settings& settings) {
  std::string path;
  std::string contents;
  if (!FindControlFile(DefaultControlFilePlaces(), path) ||
      !ReadFileStart(path, kControlFileLimit, contents)) {
    return {};
  }
  Result<void> parsed = ParseSettings(contents, settings);
  if (!parsed) return Error{path + ": " + parsed.error().what};
  return {};
}

Settings WithDefaultLayout(Settings settings) {
  const Settings defaults;
  settings.separator = defaults.separator;
  settings.headerLines = defaults.headerLines;
  settings.leadLines = defaults.leadLines;
  settings.fieldOffset = defaults.fieldOffset;
  settings.fieldColumn = defaults.fieldColumn;
  return settings;
}

}  // namespace tamrix
